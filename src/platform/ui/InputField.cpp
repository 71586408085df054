/*
 * Takes typed text for one focused field at a time and shows it through a label and a placeholder.
 * A click or submit stores the field in a handle shared by all fields and turns on text capture in
 * Input. While focused, OnUpdate applies the frame's edits in order, passing insertions through
 * Accept. SyncVisuals derives the label from the text, adding the mask and the caret without
 * changing the text itself.
 */
#include "ui/InputField.h"

#include <algorithm>
#include <vector>

#include "engine/Engine.h"
#include "scene/GameObject.h"
#include "input/Input.h"
#include "ui/Text.h"
#include "templates/TypeRegistry.h"

namespace ov {
namespace {

// One handle for all fields: focusing a field takes the focus from the last one without calling
// it.
Handle<InputField> g_focused;

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" counts
// once.
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Drops continuation bytes from the end until a lead or ASCII byte has gone too, so a backspace
// never leaves half a character.
void PopCodePoint(std::string& s) {
    while (!s.empty()) {
        const unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

}  // namespace

InputField* InputField::Focused() { return g_focused.Get(); }
void InputField::ClearFocus() {
    g_focused.Reset();
    if (Input* input = Engine::Get().Find<Input>()) input->SetTextCapture(false);
}

bool InputField::IsFocused() const { return g_focused.Get() == this; }

void InputField::Focus() {
    g_focused = this;
    if (Input* input = Engine::Get().Find<Input>()) input->SetTextCapture(true);
}

void InputField::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) Focus();
}

void InputField::OnSubmit() {
    if (IsInteractable()) Focus();
}

void InputField::OnDisable() {
    // Only the focused field may clear the focus; otherwise disabling one field would stop typing
    // in another.
    if (IsFocused()) ClearFocus();
    Selectable::OnDisable();
}

// Appends the characters of INSERT that the rules allow. CURRENT is kept as it is and only counted
// towards the limit.
std::string InputField::Accept(const std::string& current, const std::string& insert) const {
    std::string out = current;
    size_t count = CodePoints(out);
    for (size_t i = 0; i < insert.size();) {
        const unsigned char lead = static_cast<unsigned char>(insert[i]);
        // The lead byte gives the sequence length: 0xE4 means 3. Any other byte counts as 1, so
        // the loop always advances.
        const size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        std::string cp = insert.substr(i, len);
        i += len;
        // Only accepted characters count. With a limit of 4 and "123" present, inserting "a45" in
        // an IdNumber field skips the letter, takes 4 and stops. A limit of 0 or less means none.
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        if (cp.size() == 1 && static_cast<unsigned char>(cp[0]) < 0x20) continue;  // control characters
        if (contentType == ContentType::IdNumber) {
            // Only digits and X pass, with X allowed at any position: "12-3x" becomes "123X".
            if (cp == "x") cp = "X";
            const bool digit = cp.size() == 1 && cp[0] >= '0' && cp[0] <= '9';
            if (!digit && cp != "X") continue;
        }
        out += cp;
        ++count;
    }
    return out;
}

void InputField::SetText(const std::string& value) {
    // Filters from an empty string, so text set by code obeys the same rules as typed text.
    const std::string accepted = Accept("", value);
    if (accepted == text) return;
    text = accepted;
    onValueChanged.Invoke();
}

void InputField::OnUpdate() {
    if (!IsFocused() || !IsInteractable()) return;
    const Input* input = Engine::Get().Find<Input>();
    if (!input) return;
    for (const TextEdit& edit : input->TextEdits()) {
        if (!IsFocused()) break;  // a handler moved the focus
        switch (edit.kind) {
            case TextEdit::Kind::Insert: {
                const std::string next = Accept(text, edit.text);
                // An insertion that is refused entirely leaves the text equal and fires no event.
                if (next != text) {
                    text = next;
                    onValueChanged.Invoke();
                }
                break;
            }
            case TextEdit::Kind::Backspace:
                if (!text.empty()) {
                    PopCodePoint(text);
                    onValueChanged.Invoke();
                }
                break;
            case TextEdit::Kind::Submit:
                onSubmit.Invoke();
                break;
        }
    }
}

// With maskAllButLast at 4, "123456" shows two bullets and "3456". A text of three characters
// shows in full, as nothing is left to mask.
std::string InputField::Shown() const {
    if (maskAllButLast <= 0) return text;
    // Code point starts, to keep whole characters.
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    const size_t keep = std::min(starts.size(), static_cast<size_t>(maskAllButLast));
    std::string shown;
    for (size_t i = 0; i + keep < starts.size(); ++i) shown += "\u2022";
    // For an empty text keep is 0, and starts must not be indexed at its own size.
    if (keep > 0) shown += text.substr(starts[starts.size() - keep]);
    return shown;
}

void InputField::SyncVisuals() {
    Selectable::SyncVisuals();
    if (Text* label = textComponent.Get()) {
        const std::string shown = IsFocused() ? Shown() + "|" : Shown();
        // Written only on a difference, so an unchanged label is left untouched.
        if (label->text != shown) label->text = shown;
    }
    if (Text* hint = placeholder.Get(); hint && hint->Enabled() != (text.empty() && !IsFocused()))
        hint->SetEnabled(text.empty() && !IsFocused());
}

OV_REGISTER_COMPONENT(InputField, [](TypeBuilder<InputField>& t) {
    Selectable::DeclareFields(t);
    // The typed text is no field: it may be personal data (an ID number), and `dump` and `get`
    // must never print it.
    t.Field("characterLimit", &InputField::characterLimit)
        .Enum("contentType", &InputField::contentType,
              {{"Standard", InputField::ContentType::Standard}, {"IdNumber", InputField::ContentType::IdNumber}})
        .Field("maskAllButLast", &InputField::maskAllButLast)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onSubmit", &InputField::onSubmit);
});

}  // namespace ov
