#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/RichText.h"

namespace mirel::display {

class TextLayout;

/// Which edge stays put while a field takes the size of its text.
enum class AutoSize : std::uint8_t { NONE, LEFT, CENTER, RIGHT };
enum class VerticalAlign : std::uint8_t { TOP, MIDDLE, BOTTOM };

/// Lettering effects that are much cheaper than filters. Colours are 0xAARRGGBB.
struct TextEffects {
    std::uint32_t outlineColor = 0;
    double outlineWidth = 0;
    std::uint32_t shadowColor = 0;
    Point shadowOffset;
};

/// A box of formatted text, which the user may be allowed to edit. Measurements hold right after each change.
/// Positions in the text count characters.
class TextField : public DisplayObject {
public:
    /// Kept free inside each edge of the box.
    static constexpr double GUTTER = 2;

    TextField();
    ~TextField() override;

    /// Lines end in "\n". New text takes the default format.
    std::string text() const { return _text.plain(); }
    void setText(std::string_view text);
    int length() const;

    /// Knows b, i, u, br, p (align), font (face, size, color), a (href) and entities; skips other tags.
    /// Reading gives the text as it was set.
    const std::string& htmlText() const { return _html; }
    void setHtmlText(std::string_view html);

    const TextFormat& defaultTextFormat() const { return _defaultFormat; }
    void setDefaultTextFormat(const TextFormat& format);
    /// The format of the text that is there now: read at its start, set on all of it.
    TextFormat getTextFormat() const;
    void setTextFormat(const TextFormat& format);
    double fontSize() const { return *getTextFormat().size; }
    void setFontSize(double size) { setTextFormat({.size = size}); }
    /// Sets the colour of both the present and later text.
    std::uint32_t textColor() const { return *getTextFormat().color; }
    void setTextColor(std::uint32_t rgb);

    /// These resize the box and leave the scale alone.
    void setWidth(double width) override;
    void setHeight(double height) override;

    double textWidth() const;
    double textHeight() const;
    int numLines() const;
    /// "" when there is no such line.
    std::string getLineText(int line) const;

    /// The first line shown, counted from 1.
    int scrollV() const { return std::min(_scrollV, maxScrollV()); }
    void setScrollV(int line);
    int maxScrollV() const;

    bool wordWrap() const { return _wordWrap; }
    void setWordWrap(bool wrap);
    /// Whether the user can enter line breaks.
    bool multiline() const { return _multiline; }
    void setMultiline(bool multiline) { _multiline = multiline; }
    /// A field that wraps changes only its height.
    AutoSize autoSize() const { return _autoSize; }
    void setAutoSize(AutoSize autoSize);
    VerticalAlign verticalAlign() const { return _verticalAlign; }
    void setVerticalAlign(VerticalAlign align);
    const TextEffects& effects() const { return _effects; }
    void setEffects(const TextEffects& effects);
    /// 0xRRGGBB, or none.
    void setBackground(std::optional<std::uint32_t> color);
    void setBorder(std::optional<std::uint32_t> color);

    /// An input field takes the focus when pressed, and is edited with the keyboard.
    bool isInput() const { return _input; }
    void setInput(bool input);
    /// Input fields always are.
    bool selectable() const { return _selectable || _input; }
    void setSelectable(bool selectable) { _selectable = selectable; }
    /// These limit the user, not code. 0 is no limit.
    int maxChars() const { return _maxChars; }
    void setMaxChars(int count) { _maxChars = count; }
    /// The characters allowed, such as "A-Za-z0-9 ". After a "^" come those forbidden. Empty allows all.
    void setRestrict(std::string characters) { _restrict = std::move(characters); }
    bool displayAsPassword() const { return _password; }
    void setDisplayAsPassword(bool password);

    int caretIndex() const { return _caret; }
    int selectionBeginIndex() const { return std::min(_anchor, _caret); }
    int selectionEndIndex() const { return std::max(_anchor, _caret); }
    /// The caret goes to `end`.
    void setSelection(int begin, int end);
    void replaceSelectedText(std::string_view text);

    bool isInteractive() const override { return true; }
    Rectangle contentBounds() const override { return {0, 0, _size.x, _size.y}; }
    Rectangle contentInk() const override;
    void paintContent(cairo_t* cairo) const override;

    /// Fields whose glyphs went unused since `uptimeMs` let go of them and keep their measures, as a closed
    /// window's texts or one only measured do; painting lays them out again, to the same pixels. Tells how
    /// many let go.
    static std::size_t forgetGlyphsUnusedSince(double uptimeMs);
    static std::size_t glyphsHeld();

private:
    friend class InputRouter;

    void setContent(RichText text, std::string html);
    void resizeBox(Point size);
    void layoutChanged();
    void fitBoxToText();
    /// Its measures; the glyphs may have been forgotten.
    const TextLayout& layout() const;
    /// With its glyphs, laid out again if they were forgotten.
    const TextLayout& glyphs() const;
    /// Where the layout's origin lies in the box.
    Point textOrigin() const;
    void paintBox(cairo_t* cairo) const;
    void paintSelection(cairo_t* cairo) const;

    void onFocus(bool focused);
    void onPointer(Point local, bool extendSelection);
    void onClick(Point local);
    void onKey(const KeyboardEvent& key);
    void onShortcut(int keyCode);
    void onTextTyped(std::string_view text);
    void moveCaret(int position, bool extendSelection);
    void eraseTowards(int direction);
    void edit(std::string_view replacement);
    void revealCaret();
    void blink();
    bool isCaretLit() const;

    RichText _text;
    std::string _html;
    TextFormat _defaultFormat = TextFormat::standard();
    mutable std::unique_ptr<TextLayout> _layout;
    /// The uptime at which the glyphs were last laid out or used.
    mutable double _glyphsUsed = 0;
    /// Whether it is among the fields that the sweep looks at.
    mutable bool _listed = false;
    Point _size{100, 100};
    TextEffects _effects;
    std::optional<std::uint32_t> _background;
    std::optional<std::uint32_t> _border;
    std::string _restrict;
    double _scrollX = 0;
    int _scrollV = 1;
    int _maxChars = 0;
    int _anchor = 0;
    int _caret = 0;
    int _framesSinceCaretMoved = 0;
    AutoSize _autoSize = AutoSize::NONE;
    VerticalAlign _verticalAlign = VerticalAlign::TOP;
    bool _wordWrap = false;
    bool _multiline = false;
    bool _input = false;
    bool _selectable = false;
    bool _password = false;
    bool _focused = false;
};

} // namespace mirel::display
