/*
 * Moves levels in and out of the editor, as text codes by way of the clipboard or as files in the
 * data folder. Both ways in, a pasted code and a named file, decode first and then meet in Take,
 * which stores the new level and begins a session on it. The level itself lives in the shared
 * EditorSession; the panel holds just the file names behind its buttons. OnEnable redraws every
 * field from that session, so it serves both when the panel opens and after Take has changed the
 * level.
 */
#include "editor/UIEditorShare.h"

#include <optional>

#include "editor/EditorSession.h"
#include "editor/EditorWords.h"
#include "editor/MadeLevelCheck.h"
#include "editor/MadeLevelCode.h"
#include "editor/MadeLevelFile.h"
#include "editor/MadeLevelStore.h"
#include "engine/Engine.h"
#include "input/Input.h"
#include "scene/GameObject.h"
#include "templates/TypeRegistry.h"
#include "text/Localization.h"
#include "ui/Button.h"
#include "ui/InputField.h"
#include "ui/Text.h"

namespace {

constexpr ov::Color kRefused{1.0f, 0.45f, 0.45f, 1};
constexpr ov::Color kDone{0.55f, 0.95f, 0.6f, 1};
/// A code on the panel: its start and its end, the middle left out (a full level's is 20 kB).
constexpr size_t kShownHead = 36, kShownTail = 8;

EditorSession& S() { return EditorSession::Current(); }

// A code of up to 47 bytes (36 + 8 + 3) comes back whole, since cutting it would save nothing. One
// of 48 bytes becomes its first 36, three dots and its last 8, which is 47. The same test keeps
// size() - kShownTail from wrapping round on a short code.
std::string Shown(const std::string& code) {
    if (code.size() <= kShownHead + kShownTail + 3) return code;
    return code.substr(0, kShownHead) + "..." + code.substr(code.size() - kShownTail);
}

/// A file name from the level's name: its letters, digits, blanks, - and _.
std::string FileName(const std::string& name) {
    std::string out;
    // Bytes of a UTF-8 letter outside ASCII are 128 or more, fit none of the ranges and drop out,
    // so "Höhle 2" becomes "Hhle 2".
    for (const unsigned char c : name)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
            c == '_')
            out += static_cast<char>(c);
    while (!out.empty() && out.front() == ' ') out.erase(out.begin());
    // The extension's length comes off the limit before the extension is added, so the whole name
    // stays within kMaxNameBytes. Only ASCII is left by now, so the cut cannot split a character.
    out = out.substr(0, MadeLevelFile::kMaxNameBytes - MadeLevelFile::kExtension.size());
    return (out.empty() ? std::string("level") : out) + std::string(MadeLevelFile::kExtension);
}

// A path that is not there, or an object without a Text, is passed over without a message.
void SetText(ov::GameObject& root, const std::string& path, const std::string& text) {
    ov::GameObject* o = root.FindPath(path);
    if (ov::Text* t = o ? o->GetComponent<ov::Text>() : nullptr) t->text = text;
}

}  // namespace

// Listeners are added here and not in OnEnable, which Take runs again after each import and which
// would add them a second time.
void UIEditorShare::OnStart() {
    // The listeners hold a handle and ask it again on each event, so one that fires when the panel
    // is gone finds null and does nothing.
    ov::Handle<UIEditorShare> self(this);
    for (size_t k = 0; k < kFileButtons; ++k) {
        ov::GameObject* o = gameObject().FindPath("Panel/File" + std::to_string(k));
        if (ov::Button* button = o ? o->GetComponent<ov::Button>() : nullptr)
            button->onClick.AddListener([self, k] {
                // The name is looked up in files_ at the click, not captured, so the button gives
                // what the latest ListFiles put on it. The index test covers a list that has
                // become shorter.
                UIEditorShare* s = self.Get();
                ov::InputField* file = s ? s->Field("Panel/File") : nullptr;
                if (file && k < s->files_.size()) file->SetText(s->files_[k]);
            });
    }
    // Enter in a field does what its button does.
    if (ov::InputField* pasted = Field("Panel/Pasted"))
        pasted->onSubmit.AddListener([self] {
            if (UIEditorShare* s = self.Get()) s->OnImport();
        });
}

// Whatever was typed in the two fields is replaced. The last step clears the message, so a caller
// with something to report must call Say after this.
void UIEditorShare::OnEnable() {
    ov::GameObject& root = gameObject();
    SetText(root, "Panel/Code/Text", Shown(MadeLevelCode::Encode(S().editor.Level())));
    if (ov::InputField* file = Field("Panel/File")) file->SetText(FileName(S().editor.Level().name));
    if (ov::InputField* pasted = Field("Panel/Pasted")) pasted->SetText("");
    ListFiles();
    Say("", true);
}

// Buttons and files_ are matched by index: with two files, File0 and File1 show their names while
// File2 and File3 are hidden. Names beyond the last button stay in files_ but are not drawn.
void UIEditorShare::ListFiles() {
    ov::GameObject& root = gameObject();
    files_ = MadeLevelFile::List(ov::Engine::Get().config().dataDir);
    if (ov::GameObject* caption = root.FindPath("Panel/Files")) caption->SetActive(!files_.empty());
    for (size_t k = 0; k < kFileButtons; ++k) {
        ov::GameObject* button = root.FindPath("Panel/File" + std::to_string(k));
        if (!button) continue;
        button->SetActive(k < files_.size());
        if (k < files_.size()) SetText(*button, "Label", files_[k]);
    }
}

ov::InputField* UIEditorShare::Field(const char* name) const {
    ov::GameObject* o = gameObject().FindPath(name);
    return o ? o->GetComponent<ov::InputField>() : nullptr;
}

// With no localization service, or no text for the key, the key itself is returned, so a missing
// translation shows as its key and not as a blank.
std::string UIEditorShare::Phrase(const char* key) const {
    ov::Localization* loc = ov::Engine::Get().Find<ov::Localization>();
    std::string text = loc ? loc->GetText(key) : std::string();
    return text.empty() ? key : text;
}

// The ok flag picks just the colour; both kinds of message take the same way through EditorWords.
void UIEditorShare::Say(const std::string& text, bool ok) {
    ov::GameObject* o = gameObject().FindPath("Panel/Message");
    if (ov::Text* t = o ? o->GetComponent<ov::Text>() : nullptr) {
        // A refusal comes in English: it goes out in the player's language.
        t->text = EditorWords::Told(text, ov::Engine::Get().Find<ov::Localization>());
        t->color = ok ? kDone : kRefused;
    }
}

void UIEditorShare::OnCopy() {
    ov::Input* input = ov::Engine::Get().Find<ov::Input>();
    if (!input) return;
    // The code is made again from the level, because the text on the panel may have its middle cut
    // out.
    input->SetClipboard(MadeLevelCode::Encode(S().editor.Level()));
    Say(Phrase("EditorCopied"), true);
}

void UIEditorShare::OnPaste() {
    const ov::Input* input = ov::Engine::Get().Find<ov::Input>();
    ov::InputField* pasted = Field("Panel/Pasted");
    if (!input || !pasted) return;
    std::string text = input->Clipboard();
    // Blanks and line ends round a code come with it from a message; they are not part of it.
    const size_t first = text.find_first_not_of(" \t\r\n");
    // A clipboard that is empty or all blanks gives npos, on which substr would throw, so that
    // case becomes an empty string. Otherwise the length is last - first + 1: in two blanks, "AB"
    // and a line end, first is 2 and last is 3, so 2 bytes are taken.
    text =
        first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    // Too long to be a level: refused before the field has to hold it.
    if (text.size() > MadeLevelCode::kMaxCodeBytes) {
        std::string error;
        // The result is dropped; the call is made for the error text it fills in.
        MadeLevelCode::Decode(text, error);
        Say(error, false);
        return;
    }
    // Pasting fills the field and no more. The level on the table changes when OnImport reads that
    // field.
    pasted->SetText(text);
    Say("", true);
}

void UIEditorShare::OnImport() {
    const ov::InputField* pasted = Field("Panel/Pasted");
    if (!pasted) return;
    std::string error;
    std::optional<MadeLevel> level = MadeLevelCode::Decode(pasted->text, error);
    if (!level) return Say(error, false);
    Take(std::move(*level));
}

void UIEditorShare::OnExport() {
    const ov::InputField* file = Field("Panel/File");
    if (!file) return;
    std::string error;
    if (!MadeLevelFile::Export(ov::Engine::Get().config().dataDir, file->text, S().editor.Level(), error))
        return Say(error, false);
    // The list is read again after the write, so that the new file can appear among the buttons.
    ListFiles();
    Say(Phrase("EditorWritten"), true);
}

void UIEditorShare::OnLoadFile() {
    const ov::InputField* file = Field("Panel/File");
    if (!file) return;
    std::string error;
    std::optional<MadeLevel> level = MadeLevelFile::Import(ov::Engine::Get().config().dataDir, file->text, error);
    if (!level) return Say(error, false);
    Take(std::move(*level));
}

// The order protects the work in hand: keep the current level, store the new one, then switch the
// session. A failure in either of the first two returns before Begin, so the editor stays on the
// level it had.
void UIEditorShare::Take(MadeLevel level) {
    EditorSession& session = S();
    // Nothing is lost: the level on the table is kept before the new one takes its place.
    if (!session.Keep()) return Say(Phrase("EditorStoreFull"), false);
    // The 0 passed in stands for a level with no stored entry yet, so Save makes a new one. A 0
    // coming back means it was not stored.
    const int id = MadeLevelStore(ov::Engine::Get().prefs()).Save(level, 0);
    if (id == 0) return Say(Phrase("EditorStoreFull"), false);
    // The check has to run before the next line moves the level away.
    const std::vector<MadeProblem> problems = MadeLevelCheck::Problems(level);
    session.Begin(std::move(level), id);
    // Shows the new level's code and file name. It also clears the message, so it must come before
    // the Say below.
    OnEnable();
    // It plays as it stands; what the fairness rules find is for its new creator to see.
    Say(problems.empty() ? Phrase("EditorImported")
                         : Phrase("EditorImported") + " " +
                               EditorWords::Told(problems.front(), ov::Engine::Get().Find<ov::Localization>()),
        true);
}

void UIEditorShare::OnClose() { gameObject().SetActive(false); }

OV_REGISTER_COMPONENT(UIEditorShare, [](ov::TypeBuilder<UIEditorShare>& t) {
    t.Method("OnCopy", &UIEditorShare::OnCopy)
        .Method("OnPaste", &UIEditorShare::OnPaste)
        .Method("OnImport", &UIEditorShare::OnImport)
        .Method("OnExport", &UIEditorShare::OnExport)
        .Method("OnLoadFile", &UIEditorShare::OnLoadFile)
        .Method("OnClose", &UIEditorShare::OnClose);
});
