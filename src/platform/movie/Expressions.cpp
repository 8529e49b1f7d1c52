/*
 * Fills in the placeholders of movie data. Scope::expand walks a value down to its texts,
 * expandText cuts out what stands between braces, and an Evaluator computes it in a single pass
 * over the characters, without building a tree. Names are looked up from the current scope
 * outwards. Copies and results are charged to one allowance that nested scopes share, and anything
 * unreadable or too costly ends in a MovieError.
 */
#include "platform/movie/Expressions.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <numbers>

namespace mirel::display {
namespace {

constexpr int MAX_EXPRESSION_DEPTH = 48;
constexpr double RADIANS_PER_DEGREE = std::numbers::pi / 180;
/// Where the light and the shade of the game's palette tend.
constexpr std::uint32_t SUNLIGHT = 0xFFFDF2;
constexpr std::uint32_t SHADE = 0x24120A;

// An estimate of the bytes in a value with everything nested in it, used as the price of a copy.
// The depth limit keeps the recursion from exhausting the stack.
std::size_t weightOf(const Value& value, int depth = 0) {
    if (depth > MAX_EXPRESSION_DEPTH)
        throw MovieError("a value is nested too deeply");
    std::size_t weight = sizeof(Value) + value.text().size();
    for (const Value& item : value.items())
        weight += weightOf(item, depth + 1);
    for (const auto& [key, member] : value.members())
        weight += key.size() + weightOf(member, depth + 1);
    return weight;
}

// Blends channel by channel, alpha included, and answers a colour as text, so that the result can
// be an argument again. Halfway between #000 and #fff a channel is 127.5, which rounds to 128 and
// gives #808080. A share outside 0 to 1 is clamped, and alpha is written only when the result is
// not opaque.
Value mix(std::uint32_t from, std::uint32_t to, const Value& share) {
    const double t = std::clamp(readNumber(share), 0.0, 1.0);
    const auto channel = [&](int shift) {
        return std::lround(std::lerp(from >> shift & 0xFF, to >> shift & 0xFF, t));
    };
    const std::string rgb = fmt::format("#{:02x}{:02x}{:02x}", channel(16), channel(8), channel(0));
    return channel(24) == 255 ? rgb : fmt::format("{}{:02x}", rgb, channel(24));
}

// The target takes over the alpha of the colour, so that only red, green and blue move.
Value tend(const Value& color, std::uint32_t rgb, const Value& share) {
    return mix(readColor(color), (readColor(color) & 0xFF000000) | rgb, share);
}

using Arguments = const Value::List&;

// The functions index their arguments unchecked; Evaluator::call compares the arity before it
// calls them.
struct Function {
    std::string_view name;
    std::size_t arity;
    Value (*call)(Arguments);
};

constexpr Function FUNCTIONS[] = {
    {"min", 2, [](Arguments a) -> Value { return std::min(readNumber(a[0]), readNumber(a[1])); }},
    {"max", 2, [](Arguments a) -> Value { return std::max(readNumber(a[0]), readNumber(a[1])); }},
    {"abs", 1, [](Arguments a) -> Value { return std::abs(readNumber(a[0])); }},
    {"round", 1, [](Arguments a) -> Value { return roundHalfUp(readNumber(a[0])); }},
    {"floor", 1, [](Arguments a) -> Value { return std::floor(readNumber(a[0])); }},
    {"sin", 1, [](Arguments a) -> Value { return std::sin(readNumber(a[0]) * RADIANS_PER_DEGREE); }},
    {"cos", 1, [](Arguments a) -> Value { return std::cos(readNumber(a[0]) * RADIANS_PER_DEGREE); }},
    {"mix", 3, [](Arguments a) { return mix(readColor(a[0]), readColor(a[1]), a[2]); }},
    {"light", 2, [](Arguments a) { return tend(a[0], SUNLIGHT, a[1]); }},
    {"dark", 2, [](Arguments a) { return tend(a[0], SHADE, a[1]); }},
};

using Operand = const Value&;

// A higher precedence binds tighter. Both operands are already evaluated when `apply` runs, so
// `||` and `&&` merely choose one of them, and an unknown name on the right throws even if the
// left decides.
struct Operator {
    std::string_view sign;
    int precedence;
    Value (*apply)(Operand, Operand);
};

// One text is enough to make this a joining: 'a' + 1 is text, while 1 + 2 is 3.
Value add(Operand a, Operand b) {
    return a.isText() || b.isText() ? Value(a.toText() + b.toText()) : Value(readNumber(a) + readNumber(b));
}

/// A sign stands before those that begin it.
constexpr Operator OPERATORS[] = {
    {"||", 1, [](Operand a, Operand b) { return a.truthy() ? a : b; }},
    {"&&", 2, [](Operand a, Operand b) { return a.truthy() ? b : a; }},
    {"==", 3, [](Operand a, Operand b) -> Value { return a == b; }},
    {"!=", 3, [](Operand a, Operand b) -> Value { return a != b; }},
    {"<=", 3, [](Operand a, Operand b) -> Value { return readNumber(a) <= readNumber(b); }},
    {">=", 3, [](Operand a, Operand b) -> Value { return readNumber(a) >= readNumber(b); }},
    {"<", 3, [](Operand a, Operand b) -> Value { return readNumber(a) < readNumber(b); }},
    {">", 3, [](Operand a, Operand b) -> Value { return readNumber(a) > readNumber(b); }},
    {"+", 4, add},
    {"-", 4, [](Operand a, Operand b) -> Value { return readNumber(a) - readNumber(b); }},
    {"*", 5, [](Operand a, Operand b) -> Value { return readNumber(a) * readNumber(b); }},
    {"/", 5, [](Operand a, Operand b) -> Value { return readNumber(a) / readNumber(b); }},
    {"%", 5, [](Operand a, Operand b) -> Value { return std::fmod(readNumber(a), readNumber(b)); }},
};

/// Evaluates while it parses.
class Evaluator {
public:
    Evaluator(std::string_view text, const Scope& scope) : _text(text), _rest(text), _scope(scope) {}

    // Whatever is left after a complete expression is an error, so "1 2" does not pass as 1.
    Value run() {
        Value result = expression();
        if (!trimmed(_rest).empty())
            fail();
        return result;
    }

private:
    // Parsing is evaluating, so both branches of a condition are computed and must be valid; the
    // condition then picks one. As the last branch is an expression itself, conditions can be
    // chained.
    Value expression() {
        descend();
        Value result = binary(1);
        if (accept("?")) {
            Value ifTrue = expression();
            expect(":");
            Value ifFalse = expression();
            result = result.truthy() ? ifTrue : ifFalse;
        }
        --_depth;
        return result;
    }

    // Precedence climbing. The right side takes in only operators that bind tighter than the one
    // just read: in 2 + 3 * 4 it reads 3 * 4 first, giving 14, while in 10 - 4 - 3 it stops after
    // 4, so the loop subtracts from the left and gives 3.
    Value binary(int minPrecedence) {
        Value left = unary();
        while (const Operator* found = acceptOperator(minPrecedence)) {
            left = found->apply(left, binary(found->precedence + 1));
            // Joined texts can grow with each operator, so intermediate results are paid for too.
            _scope.charge(weightOf(left));
        }
        return left;
    }

    const Operator* acceptOperator(int minPrecedence) {
        for (const Operator& candidate : OPERATORS) {
            // The precedence is tested first, because `accept` consumes the sign. An operator that
            // binds too loosely stays for a caller further out.
            if (candidate.precedence >= minPrecedence && accept(candidate.sign))
                return &candidate;
        }
        return nullptr;
    }

    Value unary() {
        descend();
        // The operand of a sign is read by a nested call, which also takes the indexes after it:
        // -a[0] negates the element, not the list.
        Value result = accept("-")   ? Value(-readNumber(unary()))
                       : accept("!") ? Value(!unary().truthy())
                                     : primary();
        while (accept("[")) {
            const Value index = expression();
            expect("]");
            // A text index picks a member by key, any other a position.
            result = index.isText() ? result[index.text()] : result[std::size_t(index.toUint())];
        }
        --_depth;
        return result;
    }

    Value primary() {
        if (accept("(")) {
            Value inner = expression();
            expect(")");
            return inner;
        }
        if (accept("'")) {
            Value text = takeWhile([](unsigned char c) { return c != '\''; });
            expect("'");
            return text;
        }
        // The digits are not counted here; `readColor` refuses a wrong number of them once the
        // text is used as a colour.
        if (accept("#"))
            return "#" + std::string(takeWhile([](unsigned char c) { return std::isxdigit(c); }));
        // Numbers must be tried before names, whose characters include digits. The failed `accept`
        // calls above have already skipped the spaces, which `takeWhile` does not do itself.
        if (const auto digits = takeWhile([](unsigned char c) { return std::isdigit(c) || c == '.'; });
            !digits.empty())
            return toNumber(digits);

        const std::string_view name = takeWhile([](unsigned char c) { return std::isalnum(c) || c == '_'; });
        if (name.empty())
            fail();
        if (name == "true" || name == "false")
            return name == "true";
        return accept("(") ? call(name) : _scope.get(name);
    }

    // Reads the arguments after the opening parenthesis, at least one. An unknown name and a wrong
    // number of arguments fail alike.
    Value call(std::string_view name) {
        Value::List arguments;
        do
            arguments.push_back(expression());
        while (accept(","));
        expect(")");

        const auto* function = std::ranges::find(FUNCTIONS, name, &Function::name);
        if (function == std::end(FUNCTIONS) || function->arity != arguments.size())
            fail();
        return function->call(arguments);
    }

    template <class Predicate>
    std::string_view takeWhile(Predicate belongs) {
        const auto length = std::size_t(std::ranges::find_if_not(_rest, belongs) - _rest.begin());
        // The length is measured before `_rest` moves on; the exchange hands back the old rest,
        // from which the taken part is cut. The result is a view into the text, not a copy.
        return std::exchange(_rest, _rest.substr(length)).substr(0, length);
    }

    // Spaces are skipped even when the token is not found, which is what allows them between
    // tokens.
    bool accept(std::string_view token) {
        takeWhile([](unsigned char c) { return std::isspace(c); });
        const bool found = _rest.starts_with(token);
        _rest.remove_prefix(found ? token.size() : 0);
        return found;
    }

    void expect(std::string_view token) {
        if (!accept(token))
            fail();
    }

    // Guards the stack against deep nesting. A pair of parentheses costs two levels, one in
    // `expression` and one in `unary`: 23 nested pairs reach the limit of 48, and a 24th fails.
    // Both callers give their level back on return.
    void descend() {
        if (++_depth > MAX_EXPRESSION_DEPTH)
            fail();
    }

    [[noreturn]] void fail() const {
        throw MovieError(fmt::format("cannot read {{{}}}", firstCharacters(_text, 80)));
    }

    std::string_view _text;
    std::string_view _rest;
    const Scope& _scope;
    int _depth = 0;
};

/// The rules of an SVG style sheet are in braces too.
bool isStyleRule(std::string_view text) {
    // A condition has a colon too, but also a question mark, and a quoted text may contain a
    // colon. So {fill:red} stays as it is and {a ? b : c} is evaluated.
    return contains(text, ":") && !contains(text, "?") && !contains(text, "'");
}

// Rounds numbers that are set into a text to four decimals: 1 / 3 appears as 0.3333.
std::string printed(const Value& value) {
    constexpr double PRECISION = 1e4;
    return value.isNumber() ? toText(roundHalfUp(readNumber(value) * PRECISION) / PRECISION) : value.toText();
}

} // namespace

// The innermost scope wins, so an inner name hides an outer one. Each successful lookup is charged
// with the whole weight of the value, as expressions copy what they get.
const Value& Scope::get(std::string_view name) const {
    for (const Scope* scope = this; scope; scope = scope->_outer) {
        if (const Value* value = scope->_values.find(name)) {
            charge(weightOf(*value));
            return *value;
        }
    }
    throw MovieError(fmt::format("unknown name \"{}\"", name));
}

void Scope::charge(std::size_t amount) const {
    // Compared before subtracting, since an unsigned allowance would wrap round to a huge one.
    // Nested scopes point to the counter of the outermost, which therefore has to outlive them.
    if (amount > *_allowance)
        throw MovieError("the movie is too large");
    *_allowance -= amount;
}

Value Scope::expand(const Value& source) const {
    // Pays for this value alone; its items and members pay in their own calls.
    charge(sizeof(Value) + source.text().size());
    if (source.isText())
        return expandText(source.text());
    if (!source.isList() && !source.isMap())
        return source;

    Value result = source.isList() ? Value::list() : Value::map();
    for (const Value& item : source.items())
        result.push(expand(item));
    for (const auto& [key, member] : source.members())
        result.set(expand(key).toText(), expand(member));
    return result;
}

// A placeholder that makes up the whole text keeps the type of its result: with w = 10, "{w}"
// gives the number 10, but "{w}px" gives the text "10px". Two opening braces stand for one literal
// brace, so "{{a}" becomes "{a}". Closing braces outside a placeholder are ordinary text.
Value Scope::expandText(std::string_view text) const {
    std::string result;
    const std::size_t wholeLength = text.size();
    for (std::size_t open = text.find('{'); open != text.npos; open = text.find('{')) {
        result += text.substr(0, open);
        text.remove_prefix(open + 1);
        // After a doubled brace, position 0 makes the removal at the end of the loop drop just the
        // second brace. This case also has to come first below, as the text "{{" would otherwise
        // pass for an empty placeholder filling the whole text.
        const std::size_t close = text.starts_with('{') ? 0 : text.find('}');
        if (close == text.npos)
            throw MovieError(fmt::format("a brace is not closed before \"{}\"", firstCharacters(text, 40)));

        const std::string_view inside = text.substr(0, close);
        if (text.starts_with('{'))
            result += '{';
        else if (isStyleRule(inside))
            result += fmt::format("{{{}}}", inside);
        else if (inside.size() + 2 == wholeLength)
            return Evaluator(inside, *this).run();
        else
            result += printed(Evaluator(inside, *this).run());
        text.remove_prefix(close + 1);
    }
    return result += text;
}

// Brings the short forms to eight digits, then moves alpha from the end to the front: "#f80"
// becomes ff8800, then ff8800ff, and the answer is 0xFFFF8800.
std::uint32_t readColor(const Value& value) {
    std::string digits = slice(value.text(), 1);
    if (digits.size() == 3)
        digits = {digits[0], digits[0], digits[1], digits[1], digits[2], digits[2]};
    if (digits.size() == 6)
        digits += "ff";
    const auto isHex = [](unsigned char c) { return std::isxdigit(c) != 0; };
    // The first character was cut off unseen, so the `#` has to be checked here.
    if (!value.text().starts_with('#') || digits.size() != 8 || !std::ranges::all_of(digits, isHex))
        throw MovieError(fmt::format("{} is no colour", toJson(value)));
    const std::uint32_t rgba = toUint(parseInt(digits, 16));
    return rgba >> 8 | rgba << 24;
}

// Results are not checked where they arise: 1 / 0 is infinite and is refused here when next used
// as a number.
double readNumber(const Value& value) {
    if (!value.isNumber() || !std::isfinite(value.toNumber()))
        throw MovieError(fmt::format("{} is no number", firstCharacters(toJson(value), 40)));
    return value.toNumber();
}

} // namespace mirel::display
