#pragma once

#include "foundation/ICommandCall.h"

namespace mirel {

/// While it lives, named commands reach no executor: they wait here for the test to look at and to answer.
class RecordedCommands : public Tracked {
public:
    RecordedCommands();

    /// The arguments of each call of that action, oldest first.
    std::vector<Value> sent(std::string_view action) const;
    /// One argument of each of them, as text.
    Strings sent(std::string_view action, std::string_view argument) const;
    /// Runs the success callbacks of the latest call of that action. Throws when there is none.
    void succeed(std::string_view action, Value result = {});

private:
    class Call;

    std::vector<std::shared_ptr<shell::ICommandCall>> _calls;
};

} // namespace mirel
