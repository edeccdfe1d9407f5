// The settings hive: whatever the file holds, writing what was read and reading it again
// gives the same keys and values, the lines kept included, and writing that again the
// same bytes.
#include "FuzzInput.h"
#include "platform/CodePage.h"
#include "settings/RegistryHive.h"

namespace {

bool sameValues(const RegistryHive& a, const RegistryHive& b)
{
    if (a.keys().size() != b.keys().size())
        return false;
    for (qsizetype k = 0; k < a.keys().size(); ++k) {
        const HiveKey& x = a.keys().at(k);
        const HiveKey& y = b.keys().at(k);
        if (x.path != y.path || x.values.size() != y.values.size())
            return false;
        for (qsizetype v = 0; v < x.values.size(); ++v) {
            const HiveValue& p = x.values.at(v);
            const HiveValue& q = y.values.at(v);
            if (p.name != q.name || p.type != q.type || p.data != q.data)
                return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool codePage = CodePage::setOverride(QStringLiteral("windows-1250"));
    (void)codePage;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<RegistryHive> first = RegistryHive::parse(bytes);
    if (!first)
        return 0;
    const QByteArray written = first->serialize();
    const std::optional<RegistryHive> second = RegistryHive::parse(written);
    FUZZ_CHECK(second.has_value(), QString::fromUtf8(written));
    FUZZ_CHECK(sameValues(*first, *second), QString::fromUtf8(written));
    FUZZ_CHECK(second->serialize() == written, QString::fromUtf8(written));
    return 0;
}
