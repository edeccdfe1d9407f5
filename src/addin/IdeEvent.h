#pragma once
// An event of an environment object: any number of handlers, each removed by its token.
// Raising works on a copy, so a handler may subscribe or unsubscribe meanwhile.
#include <functional>
#include <map>

template <typename... Args> class IdeEvent {
public:
    using Handler = std::function<void(Args...)>;

    int subscribe(Handler handler)
    {
        handlers_.emplace(++lastToken_, std::move(handler));
        return lastToken_;
    }
    void unsubscribe(int token) { handlers_.erase(token); }
    bool hasHandlers() const { return !handlers_.empty(); }

    void raise(Args... args) const
    {
        const std::map<int, Handler> handlers = handlers_;
        for (const auto& [token, handler] : handlers)
            if (handlers_.count(token))
                handler(args...);
    }

private:
    std::map<int, Handler> handlers_;
    int lastToken_ = 0;
};
