#pragma once
// The editor's sharing panel: the level's code, shown and copied to the clipboard; a code pasted
// (or typed) and read in; the level written to a file of the game's data folder, or a file read
// in. What comes in is checked as every code is (MadeLevelCode): a damaged or hostile one is
// refused with the reason on the panel and changes nothing, neither the level on the table nor
// anything stored. One that reads is stored as a new level and opened, after the level on the
// table is kept, with the fairness check's first finding on the panel.
#include <string>
#include <vector>

#include "editor/MadeLevel.h"
#include "scene/Component.h"
#include "templates/ComponentType.h"

namespace ov {
class InputField;
}

class UIEditorShare : public ov::Component {
    OV_COMPONENT(UIEditorShare)
public:
    void OnCopy();
    void OnPaste();
    void OnImport();
    void OnExport();
    void OnLoadFile();
    void OnClose();

protected:
    void OnEnable() override;
    void OnStart() override;

private:
    ov::InputField* Field(const char* name) const;
    /// The line under the fields: a refusal in red, what was done in green.
    void Say(const std::string& text, bool ok);
    /// The first few level files of the data folder, each on a button that names it in the field.
    void ListFiles();
    /// Stores LEVEL as a new level and puts it on the table.
    void Take(MadeLevel level);
    std::string Phrase(const char* key) const;

    /// The level files of the data folder offered under the file field, the first few of them.
    static constexpr size_t kFileButtons = 4;
    std::vector<std::string> files_;
};
