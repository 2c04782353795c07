// TBaseToolBarForm: the base of the editing toolbars, whose container panel the main windows dock into
// their tool areas; the preset record a toolbar may be bound to.
#pragma once

#include <QWidget>

#include <memory>
#include <string>
#include <utility>

class TPanel;
class TUndoRedo;
class TVyxBGRAImageManipulation;

// The kinds of toolbar.
inline constexpr int ToolBarKindLive = 0;  // every change recorded at once in the view's own history
inline constexpr int ToolBarKindApply = 1; // Apply buttons apply the change to the shown picture

enum class TPresetFieldType { Integer, Currency, String };

// The current preset record of the presets store that a toolbar reads and writes its values in.
class IPresetRecord {
public:
    virtual ~IPresetRecord() = default;
    virtual bool HasField(const std::string& name) const = 0;
    virtual void AddField(const std::string& name, TPresetFieldType type, int size) = 0;
    virtual std::string FieldText(const std::string& name) const = 0;
    virtual void SetFieldText(const std::string& name, const std::string& text) = 0;
};

class TBaseToolBarForm : public QWidget {
    Q_OBJECT

public:
    ~TBaseToolBarForm() override;

    // Holds the toolbar's content panel; the main window re-parents it or its panels.
    TPanel* pnlContainer = nullptr;
    // The view the toolbar works on (not owned).
    TVyxBGRAImageManipulation* ImageManipulation() const { return imageManipulation_; }
    int Kind() const { return kind_; }
    // The history the toolbar records into: the picture's (set by the editor) or, for live tools, the
    // view's own.
    TUndoRedo* History() const;
    void SetPictureHistory(TUndoRedo* history) { pictureHistory_ = history; }

    // No effect when unchanged; otherwise the fields are defined and the record is followed.
    void SetPresetsSource(IPresetRecord* source);
    IPresetRecord* PresetsSource() const { return presetsSource_; }
    // A field of the current preset changed (the presets store calls this).
    void PresetRecordChanged(const std::string& fieldName) { LoadPresetField(fieldName); }

    virtual void SetupForKind() {}
    virtual void LoadPresetField(const std::string& /*fieldName*/) {}
    virtual void AddPresetFieldDefs() {}
    virtual void ResetTool() = 0;
    virtual void AttachImageEvents() {}
    virtual void SavePresetFields() {}

    // Creates the toolbar (applying the theme to it), stores the kind, then lays it out for its kind
    // and hooks its handlers into the view.
    template <class T, class... Args>
    static std::unique_ptr<T> CreateToolBar(QWidget* owner, TVyxBGRAImageManipulation* imageManipulation,
                                            int kind, Args&&... args) {
        std::unique_ptr<T> toolbar(new T(owner, imageManipulation, std::forward<Args>(args)...));
        toolbar->kind_ = kind;
        toolbar->ApplyFormTheme();
        toolbar->SetupForKind();
        toolbar->AttachImageEvents();
        return toolbar;
    }

protected:
    // The toolbar's own window is never shown; its container panel is. Owner is the main window the
    // panel ends up in.
    TBaseToolBarForm(QWidget* owner, TVyxBGRAImageManipulation* imageManipulation);
    void ApplyFormTheme();
    QWidget* Owner() const { return owner_; }

private:
    QWidget* owner_;
    TVyxBGRAImageManipulation* imageManipulation_;
    TUndoRedo* pictureHistory_ = nullptr;
    IPresetRecord* presetsSource_ = nullptr;
    int kind_ = ToolBarKindLive;
};
