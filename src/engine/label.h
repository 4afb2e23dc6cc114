#pragma once
#include <string>

#include "engine/connection.h"
#include "engine/control.h"
#include "engine/text_item.h"

namespace quill {

enum class VAlign { Top, Center, Bottom };

// A line or paragraph of text. Its text is an English key shown through the
// translation hook (unless translation is off, for names and numbers) and
// shown again when the language changes. Bytes that are not UTF-8 show as
// the replacement mark. Wrapping breaks between words at the label's width,
// and inside a word only when the word alone is wider than the line;
// a wrapping label asks for no width of its own and for the height its text
// takes at the width it is given. Labels never take touches.
class Label : public Control {
public:
    Label();
    explicit Label(std::string text);

    const std::string& text() const { return _text; }
    void set_text(std::string text);
    // What is drawn: translated and made safe.
    const std::string& shown_text() const { return _item.text(); }
    bool translated() const { return _translate; }
    void set_translated(bool on);

    bool wrap() const { return _wrap; }
    void set_wrap(bool on);
    HAlign align() const { return _item.align(); }
    void set_align(HAlign a);
    VAlign v_align() const { return _v_align; }
    void set_v_align(VAlign a);
    Color color() const { return _item.color(); }
    void set_color(Color c) { _item.set_color(c); }
    void set_outline(int px, Color c);
    int font_size() const { return _item.size_px(); }
    void set_font_size(int px);
    bool bold() const { return _item.style() == FontStyle::Bold; }
    void set_bold(bool on);

    // Size of the laid-out text (at the current width when wrapping).
    Vec2 text_size() const { return _item.size(); }
    int line_count() const { return _item.line_count(); }

    Vec2 content_minimum_size() const override;
    std::optional<Rect2> local_bounds() const override;
    void draw(CanvasBatch& batch, const Transform2D& xf, Color modulate) const override;

protected:
    void size_changed() override;

private:
    void init();
    void refresh();
    Vec2 text_offset() const;

    std::string _text;
    bool _translate = true;
    bool _wrap = false;
    VAlign _v_align = VAlign::Top;
    TextItem _item;
    Connection _language;
};

}  // namespace quill
