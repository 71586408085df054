#pragma once
// A one-line text field. A click gives it the keyboard focus (one field at a time has it); typed
// text, Backspace and Enter then go to it. Its text label shows the text with a caret while it
// has the focus, and the placeholder label shows while the text is empty.
#include <string>

#include "scene/Object.h"
#include "templates/ComponentType.h"
#include "ui/PointerHandlers.h"
#include "ui/Selectable.h"
#include "ui/UIEvent.h"

namespace ov {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
    OV_COMPONENT(InputField)
public:
    enum class ContentType {
        Standard,
        /// Digits, and X (typed in either case) as the last character: resident ID numbers.
        IdNumber,
    };

    std::string text;
    /// The most characters (code points) the field takes; 0 for no limit.
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    /// When above 0, the label shows only the last this many characters and a dot for each of the
    /// others: personal data (an ID number) stays off the screen's label and any dump of it.
    int maskAllButLast = 0;
    Handle<Text> textComponent;
    Handle<Text> placeholder;
    /// After every change of the text.
    UIEvent<> onValueChanged;
    /// Enter pressed while focused.
    UIEvent<> onSubmit;

    bool IsFocused() const;
    void Focus();
    /// Replaces the text (within the limit and the content type), as typing would.
    void SetText(const std::string& value);
    /// The field that has the focus, or null.
    static InputField* Focused();
    static void ClearFocus();

    void OnPointerClick(const PointerEventData& e) override;
    /// Enter, Space or A on the field: it takes the typing, as a click would.
    void OnSubmit() override;
    void SyncVisuals() override;

protected:
    void OnUpdate() override;
    void OnDisable() override;

private:
    /// The text as the label shows it.
    std::string Shown() const;
    /// TEXT + INSERT, dropping what the content type or the limit refuses.
    std::string Accept(const std::string& current, const std::string& insert) const;
};

}  // namespace ov
