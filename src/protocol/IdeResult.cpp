/*
 * Pairs error numbers with fixed texts, so a failure made on this side has the same form as one
 * decoded from the peer.
 */
#include "protocol/IdeResult.h"

namespace IdeErrors {

IdeError objectNotSet()
{
    return {ObjectNotSet, QStringLiteral("Object variable or With block variable not set")};
}

IdeError disconnected()
{
    return {Disconnected,
            QStringLiteral("Automation error: the object invoked has disconnected from its clients")};
}

IdeError callRejected()
{
    return {CallRejected, QStringLiteral("Automation error: the call was rejected by the callee")};
}

} // namespace IdeErrors
