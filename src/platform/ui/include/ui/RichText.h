#pragma once
// Text with a little markup: <b>bold</b> and <a href="TARGET">links</a> that can be clicked.
// It wraps at blanks inside its rectangle's width and lays itself out without a renderer (the
// words are measured with the same fonts that draw them), so link hits and the height it needs
// are known headless too. Unknown or broken tags are shown as written.
#include <string>
#include <vector>

#include "templates/ComponentType.h"
#include "ui/Graphic.h"
#include "ui/PointerHandlers.h"
#include "ui/UIEvent.h"

namespace ov {

class RichText : public Graphic, public IPointerClickHandler {
    OV_COMPONENT(RichText)
public:
    /// A piece of one line in one style, in the rectangle's units from its top-left corner.
    struct Fragment {
        std::string text;
        bool bold = false;
        int link = -1;  ///< index into Links(), or -1
        float x = 0, y = 0, w = 0, h = 0;
    };
    /// One styled run of the markup before wrapping.
    struct Span {
        std::string text;
        bool bold = false;
        int link = -1;
    };

    RichText();

    std::string markup;
    int fontSize = 28;
    Color linkColor{0x2F / 255.f, 0x5E / 255.f, 0xCF / 255.f, 1};
    float lineSpacing = 1.25f;
    /// A link was clicked; the argument is its target.
    UIEvent<std::string> onLinkClicked;

    /// The markup cut into styled runs, and the link targets in order.
    static std::vector<Span> Parse(const std::string& markup, std::vector<std::string>& links);
    /// The text without tags.
    std::string PlainText() const;
    const std::vector<std::string>& Links();
    /// The lines laid out at the rectangle's current width.
    const std::vector<Fragment>& Layout();
    /// Height the laid-out text needs at WIDTH.
    float PreferredHeight(float width);
    /// The link under a point given in the rectangle's units from its top-left corner, or -1.
    int LinkAt(Vec2 local);

    void Draw(Painter& painter, const UIDrawContext& ctx) override;
    void OnPointerClick(const PointerEventData& e) override;

private:
    void Relayout(float width);

    std::string laidMarkup_;
    float laidWidth_ = -1;
    int laidSize_ = 0;
    float laidSpacing_ = 0;
    std::vector<std::string> links_;
    std::vector<Fragment> fragments_;
    float height_ = 0;
};

}  // namespace ov
