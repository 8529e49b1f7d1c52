#pragma once

#include "base/Callback.h"
#include "base/Instances.h"
#include "base/Value.h"

namespace mirel::platform {

/// The scripts of the web page that the game runs in. The desktop has no such page.
class HostPage : public Singleton<HostPage> {
public:
    using Function = Callback<Value(const Value::List& arguments)>;
    using Scripts = Callback<Value(const std::string& function, const Value::List& arguments)>;

    bool available() const { return static_cast<bool>(_scripts); }

    /// Both answer null without a page. Arguments travel as values, never as script text.
    Value call(const std::string& function, const Value::List& arguments = {}) const {
        return _scripts(function, arguments);
    }
    Value evaluate(const std::string& script) const { return call("eval", Value::List(1, script)); }

    /// Offers the page a function of the game.
    void addCallback(const std::string& name, Function function) { _callbacks[name] = std::move(function); }

    /// For whoever embeds the game: the way to the page's scripts, and theirs to the game's functions.
    void attach(Scripts scripts) { _scripts = std::move(scripts); }
    Value invokeCallback(std::string_view name, const Value::List& arguments) const {
        const auto found = _callbacks.find(name);
        return found != _callbacks.end() ? found->second(arguments) : Value();
    }

private:
    Scripts _scripts;
    StringMap<Function> _callbacks;
};

} // namespace mirel::platform
