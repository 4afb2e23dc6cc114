#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/connection.h"
#include "engine/control.h"
#include "engine/mesh.h"
#include "engine/signal.h"
#include "engine/style_box.h"
#include "engine/text_item.h"

namespace quill {

// A one-line text field. Positions (caret, selection) count code points;
// the length cap counts code points too, so "ñandú" is five long. Text of
// any origin is kept as valid UTF-8 without control characters.
//
// Touch: each press inside stops any editing, then either selects all (a
// second press within DOUBLE_TAP_MS) or puts the caret at the column whose
// leading text is nearest in width to the touch (the earlier one on a tie),
// and starts editing afresh, which raises the platform's text input through
// TextInputHost. A press elsewhere, Enter or Escape ends editing.
class LineEdit : public Control {
public:
    static constexpr int64_t DOUBLE_TAP_MS = 450;

    LineEdit();
    explicit LineEdit(std::string name);
    ~LineEdit() override;

    const std::string& text() const { return _text; }
    void set_text(std::string_view text);
    // An English key shown (translated) while the field is empty.
    const std::string& placeholder() const { return _placeholder; }
    void set_placeholder(std::string key);
    // In code points; 0 for none. Cuts a longer text at once.
    size_t max_length() const { return _max_length; }
    void set_max_length(size_t n);
    size_t length() const { return _length; }

    size_t caret() const { return _caret; }
    void set_caret(size_t column);
    bool has_selection() const { return _anchor != _caret; }
    size_t selection_begin() const { return std::min(_anchor, _caret); }
    size_t selection_end() const { return std::max(_anchor, _caret); }
    void select_all();
    void deselect() { _anchor = _caret; }
    std::string selected_text() const;

    // Replaces the selection (or inserts at the caret) as typing does,
    // within the cap; returns the code points taken.
    size_t insert_text(std::string_view text);
    void delete_backward();
    void delete_forward();

    bool editing() const { return has_focus(); }
    void start_editing() { grab_focus(); }
    void stop_editing() { release_focus(); }

    // The column nearest to `x` pixels from the left inner edge (0 is the
    // start of the text as drawn, scrolled or not).
    size_t column_at(float x) const;
    // Width of the first `column` code points.
    float column_x(size_t column) const;

    void set_font_size(int px);
    void set_bold(bool on);
    void set_colors(Color text, Color placeholder, Color caret, Color selection);
    void set_style(const StyleBox& normal, const StyleBox& focused);
    const StyleBox& style() const { return has_focus() ? _focus_style : _style; }

    Signal<const std::string&> text_changed;
    Signal<const std::string&> submitted;

    Vec2 content_minimum_size() const override;
    bool gui_input(const InputEvent& event) override;
    void draw(CanvasBatch& batch, const Transform2D& xf, Color modulate) const override;

protected:
    void focus_entered() override;
    void focus_exited() override;
    void size_changed() override { _mesh_dirty = true; }

private:
    void init();
    void changed();
    void refresh_placeholder();
    void keep_caret_visible();
    void press_at(Vec2 screen);
    bool key(const InputEvent& event);
    size_t byte_at(size_t column) const;
    Rect2 inner_rect() const;
    void start_platform_input();

    std::string _text;
    size_t _length = 0;
    std::string _placeholder;
    size_t _max_length = 0;
    size_t _caret = 0;
    size_t _anchor = 0;
    float _scroll_x = 0.0f;
    bool _shift = false;
    bool _ctrl = false;
    int64_t _last_press_ms = INT64_MIN / 2;
    int _finger = -1;
    Vec2 _press_at;
    StyleBox _style;
    StyleBox _focus_style;
    Color _caret_color{1.0f, 0.93f, 0.28f, 1.0f};
    Color _selection_color{0.45f, 0.55f, 0.9f, 0.5f};
    Color _text_color{0.96f, 0.92f, 0.8f, 1.0f};
    Color _placeholder_color{0.7f, 0.64f, 0.5f, 1.0f};
    TextItem _item;
    TextItem _hint;
    Connection _language;
    Connection _outside_press;
    mutable std::vector<float> _columns;  // prefix widths, made on demand
    mutable bool _columns_dirty = true;
    mutable Mesh _mesh;
    mutable bool _mesh_dirty = true;
};

}  // namespace quill
