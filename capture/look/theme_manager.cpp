#include "look/theme_manager.h"

#include "core/embedded_resources.h"
#include "imaging/picture_colors.h"
#include "look/bgra_controls.h"
#include "look/custom_drawn_buttons.h"
#include "look/custom_drawn_edits.h"
#include "look/custom_drawn_track_bars.h"
#include "look/md_label.h"
#include "look/standard_controls.h"
#include "look/theme_palette.h"

#include <QAbstractItemView>
#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMetaMethod>
#include <QPixmap>
#include <QTableView>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <functional>
#include <initializer_list>
#include <stdexcept>

namespace {

std::unique_ptr<TThemeManager> programThemeManager;

std::string Upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

bool In(const std::string& name, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

std::string Decimal(TColor value) {
    return std::to_string(static_cast<std::int32_t>(value));
}

// Restyles a control again whenever it, or the panel it sits on, is enabled or disabled: the look of
// buttons, boxes and some labels tells whether they can be used.
class TEnabledLookFollower : public QObject {
public:
    static void Follow(QObject* component) {
        auto* control = qobject_cast<QWidget*>(component);
        if (!control || control->findChild<QObject*>(Name, Qt::FindDirectChildrenOnly)) {
            return;
        }
        control->installEventFilter(new TEnabledLookFollower(control));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange) {
            if (TThemeManager* theme = ThemeManager()) {
                theme->ApplyTheme(watched);
                static_cast<QWidget*>(watched)->update();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr const char* Name = "EnabledLookFollower";
    explicit TEnabledLookFollower(QObject* control) : QObject(control) { setObjectName(Name); }
};

// The default table, in its order (the light values).
struct TDefault {
    const char* Key;
    const char* Value;
};
constexpr TDefault Defaults[] = {
    {"ROUND_X", "5"},
    {"ROUND_Y", "5"},
    {"CHERRY_COLOR", "$368DEB"},
    {"SILVER_COLOR", "$C0C0C0"},
    {"BASE_BACKGROUND_COLOR", "$F8F8F8"},
    {"ERROR_PANEL_WARNING_COLOR", "$0082E1"},
    {"ERROR_PANEL_ERROR_COLOR", "$440EE3"},
    {"ERROR_PANEL_ERROR_YELLOW_COLOR", "$6AF8FB"},
    {"ERROR_PANEL_FONT_COLOR", "$000000"},
    {"FONT_COLOR", "$000000"},
    {"FONT_COLOR_INACTIVE", "$C0C0C0"},
    {"FONT_SHADOW_COLOR", "$FFFFFF"},
    {"BTN_GRADIENT1_START_COLOR", "$FFFFFF"},
    {"BTN_GRADIENT1_END_COLOR", "$BABABA"},
    {"BTN_GRADIENT2_START_COLOR", "$BFBFBF"},
    {"BTN_GRADIENT2_END_COLOR", "$D0CDCD"},
    {"BTN_GRADIENT1_START_RED_COLOR", "$FFFFFF"},
    {"BTN_GRADIENT1_END_RED_COLOR", "$4235FF"},
    {"BORDER_COLOR", "$A5A5A5"},
    {"LIGHT_BORDER_COLOR", "$F0F0F0"},
    {"TOOLBAR_GRADIENT_START_COLOR", "$F2F2F2"},
    {"TOOLBAR_GRADIENT_END_COLOR", "$BEBEC1"},
    {"BACK_GRID_START_COLOR", "$F2F2F2"},
    {"BACK_GRID_END_COLOR", "$BEBEC1"},
    {"TOPBROWSER_GRADIENT_START_COLOR", "$EEEEEE"},
    {"TOPBROWSER_GRADIENT_END_COLOR", "$B2B2B4"},
    {"BOTTOM_GRADIENT1_START_COLOR", "$FAFAFA"},
    {"BOTTOM_GRADIENT1_END_COLOR", "$E2E2E2"},
    {"BOTTOM_GRADIENT2_START_COLOR", "$E5E5E5"},
    {"BOTTOM_GRADIENT2_END_COLOR", "$F9F9F9"},
    {"ACTIVE_TAB_GRADIENT_START_COLOR", "$BEBCBC"},
    {"HOVER_TAB_GRADIENT_START_COLOR", "$ACAAAA"},
    {"TAB_ROUND_X", "8"},
    {"TAB_ROUND_Y", "8"},
    {"LBL_TITLE_COLOR", "$F2F2F2"},
    {"LBL_TITLE_FONT_COLOR", "$96908E"},
    {"KNOB_COLOR", "$F2F2F2"},
    {"ACTIVE_TOOL_PANEL_COLOR", "$F2F2F2"},
    {"INACTIVE_TOOL_PANEL_COLOR", "$C0C0C0"},
    {"STANDARD_EDIT_BACKGROUND_COLOR", "$C0C0C0"},
    {"PLATFORM_LIGHT_PANEL_CORNER", "10"},
    {"PLATFORM_REACTION_PERCENTAGE", "20"},
    {"THUMBNAIL_PEN_COLOR", "65536"},
    {"THUMBNAIL_HIGHLIGHT_COLOR", "$F2F2F2"},
    {"THUMBNAIL_BACKGROUND_COLOR", "$F8F8F8"},
    {"CAMERATAB_CONNECTED_COLOR", "536870911"},
    {"CAMERATAB_DISCONNECTED_COLOR", "$00444444"},
    {"PRESET_BUTTON_BORDER_WIDTH", "3"},
};

// The dark set, applied in this order over the defaults; an empty value copies the current value of
// BTN_GRADIENT1_START_COLOR.
constexpr TDefault DarkValues[] = {
    {"SILVER_COLOR", "$404040"},
    {"ERROR_PANEL_FONT_COLOR", "$F0F0F0"},
    {"FONT_COLOR_EDIT", "$101010"},
    {"FONT_COLOR", "$F0F0F0"},
    {"FONT_COLOR_INACTIVE", "$9A9A9A"}, // readable (contrast 4.5) on the dark buttons and fields
    {"FONT_SHADOW_COLOR", "$A0A0A0"},
    {"BTN_GRADIENT1_START_COLOR", "$202020"},
    {"BTN_GRADIENT1_END_COLOR", "$404040"},
    {"BTN_GRADIENT2_START_COLOR", "$303030"},
    {"BTN_GRADIENT2_END_COLOR", "$505050"},
    {"BTN_GRADIENT1_START_RED_COLOR", "$909090"},
    {"BTN_GRADIENT1_END_RED_COLOR", "$606060"},
    {"BASE_BACKGROUND_COLOR", "$000000"},
    {"BORDER_COLOR", "$0A0A0A"},
    {"TOOLBAR_GRADIENT_START_COLOR", "$3F3F3F"},
    {"TOOLBAR_GRADIENT_END_COLOR", "$000000"},
    {"TOPBROWSER_GRADIENT_START_COLOR", "$505050"},
    {"TOPBROWSER_GRADIENT_END_COLOR", "$303030"},
    {"BOTTOM_GRADIENT1_START_COLOR", "$303030"},
    {"BOTTOM_GRADIENT1_END_COLOR", "$303030"},
    {"BOTTOM_GRADIENT2_START_COLOR", "$303030"},
    {"BOTTOM_GRADIENT2_END_COLOR", "$000000"},
    {"ACTIVE_TAB_GRADIENT_START_COLOR", "$707070"},
    {"HOVER_TAB_GRADIENT_START_COLOR", "$404040"},
    {"LBL_TITLE_COLOR", ""},
    {"LBL_TITLE_FONT_COLOR", "$F0F0F0"},
    {"KNOB_COLOR", "$3F3F3F"},
    {"ACTIVE_TOOL_PANEL_COLOR", ""},
    {"INACTIVE_TOOL_PANEL_COLOR", "$0000000"},
    {"STANDARD_EDIT_BACKGROUND_COLOR1", "$303030"},
    {"STANDARD_EDIT_BACKGROUND_COLOR2", "$202020"},
    {"STANDARD_EDIT_BACKGROUND_ACTIVE_COLOR", "$DDFFDD"},
    {"STANDARD_EDIT_BACKGROUND_DECTIVE_COLOR", "$DDDDFF"},
    {"THUMBNAIL_HIGHLIGHT_COLOR", "$404040"},
    {"THUMBNAIL_PEN_COLOR", "$707070"},
    {"THUMBNAIL_BACKGROUND_COLOR", "$000000"},
};

// The colour sets the start-up can ask for by name.
struct TRegisteredSet {
    const char* ClassName;
    std::unique_ptr<TThemeManager> (*Create)();
};
const TRegisteredSet RegisteredSets[] = {
    {"TThemeManagerLight", [] { return CreateThemeManager<TThemeManagerLight>(); }},
    {"TThemeManagerDark", [] { return CreateThemeManager<TThemeManagerDark>(); }},
};

void SetParam(TCDControl* control, const std::string& name, const std::string& value) {
    control->ParamsRef().SetValue(name, value);
}

void SetCaptionText(QObject* component, const std::function<QString(const QString&)>& change) {
    if (auto* md = qobject_cast<TMDLabel*>(component)) {
        md->SetCaptionUTF8(change(QString::fromStdString(md->CaptionUTF8())).toStdString());
    } else if (auto* label = qobject_cast<QLabel*>(component)) {
        label->setText(change(label->text()));
    }
}

// The grid's fixed cells: its headers.
void SetFixedColor(QTableView* grid, TColor color) {
    grid->setProperty("FixedColor", color);
    for (QHeaderView* header : {grid->horizontalHeader(), grid->verticalHeader()}) {
        SetControlColor(header, color);
        SetControlColor(header->viewport(), color);
    }
}

} // namespace

TThemeManager::TThemeManager() = default;
TThemeManager::~TThemeManager() = default;

void TThemeManager::LoadDefaults() {
    for (const TDefault& line : Defaults) {
        values_.Add(std::string(line.Key) + "=" + line.Value);
    }
}

void TThemeManagerDark::LoadDefaults() {
    TThemeManager::LoadDefaults();
    for (const TDefault& line : DarkValues) {
        const std::string value = *line.Value ? line.Value : ValuesRef().Value("BTN_GRADIENT1_START_COLOR");
        ValuesRef().SetValue(line.Key, value);
    }
}

TColor TThemeManager::GetColor(const std::string& key) const {
    const int index = values_.IndexOfName(key);
    if (index < 0) {
        throw std::runtime_error("Theme color key \"" + key + "\" not found");
    }
    return static_cast<TColor>(StrToInt(values_.ValueFromIndex(static_cast<std::size_t>(index))));
}

void TThemeManager::SetColor(const std::string& key, TColor value) {
    values_.SetValue(key, Decimal(value));
}

void TThemeManager::ApplyThemeToControls(QWidget* control) {
    if (!control || IsGraphicControl(control)) {
        return;
    }
    ApplyTheme(control);
    if (IsLeafControl(control)) {
        return;
    }
    for (QObject* child : control->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow()) {
            continue;
        }
        const bool hasChildren =
            !IsLeafControl(widget) &&
            !widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty();
        if (!IsGraphicControl(widget) && hasChildren) {
            ApplyThemeToControls(widget);
        }
        ApplyTheme(widget);
    }
}

void TThemeManager::ApplyTheme(QObject* component) {
    if (!component) {
        return;
    }
    const std::string className = Upper(ComponentClassName(component));
    const std::string name = Upper(ComponentName(component));
    auto* widget = qobject_cast<QWidget*>(component);

    if (className == "TTHUMBNAILLIST" && widget) {
        SetFontColor(widget, GetColor("FONT_COLOR"));
        SetControlColor(widget, GetColor("BASE_BACKGROUND_COLOR"));
    } else if (className == "TSTRINGGRID" && widget) {
        ApplyStringGridRule(widget, name);
    } else if (In(className, {"TSTATICTEXT", "TLABEL", "TMDLABEL"}) && widget) {
        ApplyLabelRule(widget, name);
    } else if (In(className, {"TSPLITTER", "TSPINEDIT", "TMEMO", "TMASKEDIT", "TLISTBOX", "TEDIT",
                              "TDIRECTORYEDIT", "TDBMEMO", "TDBEDIT", "TCOMBOBOX", "TCHECKLISTBOX"}) &&
               widget) {
        ApplyEditRule(widget, name);
    } else if (className == "TSHAPE") {
        if (auto* shape = qobject_cast<TShape*>(component)) {
            shape->SetPenColor(GetColor("BTN_GRADIENT1_END_COLOR"));
        }
    } else if (className == "TPRESETBUTTON") {
        ApplyPresetButtonRule(component);
        TEnabledLookFollower::Follow(component);
    } else if (className == "TPANEL") {
        ApplyPanelRule(component, name);
    } else if (className == "TMENUITEM") {
        ApplyMenuItemRule(component, name);
    } else if (className == "TLISTVIEW" && widget) {
        SetControlColor(widget, GetColor("TOOLBAR_GRADIENT_START_COLOR"));
        SetFontColor(widget, GetColor("FONT_COLOR"));
        SetFontHeight(widget, -11);
    } else if (className == "TLIGHTIMAGE") {
        ApplyLightImageRule(component, name);
    } else if (className == "TIMAGE") {
        ApplyToolImageRule(component, name);
    } else if (className == "TVYXBGRAIMAGEMANIPULATION" && widget) {
        SetControlColor(widget, GetColor("BASE_BACKGROUND_COLOR"));
    } else if (className == "TGROUPBOX" && widget) {
        SetFontColor(widget, GetColor("FONT_COLOR"));
        SetFontHeight(widget, -11);
        SetControlColor(widget, GetColor("BASE_BACKGROUND_COLOR"));
    } else if (className == "TFRAMEVIEWER") {
        component->setProperty("BorderWidth", 0);
        component->setProperty("BorderStyle", "bsNone");
        component->setProperty("DefBackground", static_cast<int>(GetColor("BASE_BACKGROUND_COLOR")));
        component->setProperty("DefFontColor", static_cast<int>(GetColor("FONT_COLOR")));
        if (component->metaObject()->indexOfMethod("Reformat()") >= 0) {
            QMetaObject::invokeMethod(component, "Reformat");
        }
    } else if (className == "TECSWITCH") {
        component->setProperty("GrooveCheckedClr", 0x00FF00);
        component->setProperty("GlyphStyle", "egsOneZero");
        component->setProperty("Style", "eosButton");
    } else if (className == "TDBGRID" && widget) {
        ApplyDataGridRule(widget, name);
    } else if (className == "TCDTRACKBAR") {
        ApplyTrackBarRule(component, name);
    } else if (In(className, {"TCDSPINEDIT", "TCDEDIT"})) {
        ApplyCustomEditRule(component, name);
    } else if (In(className, {"TCDRADIOBUTTON", "TCDCHECKBOX"})) {
        ApplyCustomCheckRule(component, name);
        TEnabledLookFollower::Follow(component);
    } else if (className == "TBGRAKNOB") {
        if (auto* knob = qobject_cast<TBGRAKnob*>(component)) {
            knob->KnobColor = GetColor("KNOB_COLOR");
            knob->CurveExponent = 0.1;
            knob->PositionColor = GetColor("CHERRY_COLOR");
            knob->update();
        }
    } else if (className == "TBCPANEL") {
        if (auto* panel = qobject_cast<TBCPanel*>(component)) {
            panel->DoubleBuffered = true;
            SetControlColor(panel, GetColor("BASE_BACKGROUND_COLOR"));
            if (name == "PANELPRESETSTOP") {
                panel->Background.Style = bbsColor;
                panel->Background.Color = GetColor("BASE_BACKGROUND_COLOR");
            }
            panel->UpdateControl();
        }
    } else if (className == "TBCLABEL") {
        ApplyTitleLabelRule(component, name);
    } else if (className == "TBCBUTTON") {
        ApplyButtonRule(component, name);
        TEnabledLookFollower::Follow(component);
    } else if (className == "TATTABS") {
        component->setProperty("ColorTabActive", static_cast<int>(GetColor("CHERRY_COLOR")));
        component->setProperty("ColorActiveMark", static_cast<int>(GetColor("CHERRY_COLOR")));
    }
}

void TThemeManager::ApplyLabelRule(QWidget* label, const std::string& name) {
    SetFontColor(label, GetColor("FONT_COLOR"));
    SetFontHeight(label, -11);
    if (ControlColor(label) != clNone) {
        SetControlColor(label, GetColor("BASE_BACKGROUND_COLOR"));
    }
    QObject* owner = ComponentOwner(label);
    const std::string ownerClass = Upper(ComponentClassName(owner));
    if (name == "_LBLCAMERAMODE") {
        const int tag = ComponentTag(label);
        if (tag == 0) {
            SetFontBold(label, true);
        } else if (tag == 1) {
            SetFontColor(label, GetColor("ERROR_PANEL_ERROR_COLOR"));
            SetFontBold(label, true);
        }
    } else if (In(name, {"LBLVIDEOQUALITYMIN", "LBLVIDEOQUALITYMAX"})) {
        SetFontHeight(label, -9);
    } else if (In(name, {"LBLINFOMD", "LBLINFO"})) {
        if (ownerClass == "TINFOWINDOWFORM") {
            SetControlColor(label, GetColor("SILVER_COLOR"));
        }
    } else if (name == "BTNFONTSELECT") {
        SetFontHeight(label, 0);
        SetFontColor(label, 0xFFFFFF);
        if (auto* md = qobject_cast<TMDLabel*>(label)) {
            md->SetTextAlignment(taCenter);
        } else if (auto* plain = qobject_cast<QLabel*>(label)) {
            plain->setAlignment(Qt::AlignCenter);
        }
    }
    if (ownerClass == "TAPPLICATIONSETTINGSFORM" && name.rfind("GBO", 0) == 0) {
        SetCaptionText(label, [](const QString& caption) { return " " + caption + " "; });
    }
}

void TThemeManager::ApplyEditRule(QWidget* edit, const std::string& name) {
    SetFontColor(edit, GetColor("FONT_COLOR"));
    SetFontHeight(edit, -11);
    const std::string key = Upper(ComponentName(ComponentOwner(edit))) + "." + name;
    if (key == "SELECTAPPLICATIONPICTURESPATHFORM.EDTAPPLICATIONPICTUREPATH") {
        const TColor color = GetColor("STANDARD_EDIT_BACKGROUND_COLOR1");
        SetControlColor(edit, color);
        for (QWidget* part : edit->findChildren<QWidget*>()) {
            SetControlColor(part, color); // the edit's own button
        }
    } else if (In(key,
                  {"PRESETDETAILSFORM.DBEDSETTINGS", "PRESETDETAILSFORM.DBEDDESCRIPTION", "FORM1.MMOTEXT"})) {
        SetControlColor(edit, GetColor("STANDARD_EDIT_BACKGROUND_COLOR1"));
        SetFontColor(edit, GetColor("FONT_COLOR") | 0x010101);
    } else if (In(key, {"MASKANDPHOTOTOOLBARFORM.MMPRESETDESCRIPTION",
                        "MASKANDPHOTOTOOLBARFORM.EDTPRESETNAME", "FRMSENDPACKAGEWIZZARD.MEMPACKAGEDESCRPTION",
                        "FRMSENDPACKAGEWIZZARD.EDTPRESENTATIONPATH", "FRMSENDPACKAGEWIZZARD.EDTPHOTOPATH",
                        "FRMSENDPACKAGEWIZZARD.EDTPACKAGENAME", "APPLICATIONSETTINGSFORM.CLBNIKONMODELS"})) {
        SetControlColor(edit, 0xFFFFFF);
        SetFontColor(edit, 0x000000);
    } else {
        SetControlColor(edit, GetColor("STANDARD_EDIT_BACKGROUND_COLOR1"));
        SetFontColor(edit, GetColor("FONT_COLOR"));
    }
}

void TThemeManager::ApplyPanelRule(QObject* component, const std::string& name) {
    auto* panel = qobject_cast<TPanel*>(component);
    if (!panel) {
        return;
    }
    panel->SetBevelInner(bvNone);
    panel->SetBevelOuter(bvNone);
    const bool infoOwner = Upper(ComponentClassName(ComponentOwner(panel))) == "TINFOWINDOWFORM";
    if (name == "PANELVYXIMAGE") {
        SetControlColor(panel, GetColor("BASE_BACKGROUND_COLOR"));
    } else if (name == "PNLINFO" && infoOwner) {
        SetControlColor(panel, GetColor("SILVER_COLOR"));
    } else if (name == "PNLBACKGROUND" && infoOwner) {
        panel->SetBevelInner(bvSpace);
        panel->SetBevelColor(GetColor("SILVER_COLOR"));
    } else if (name == "PNLBACKGROUNDCOLOR") {
        // its colour is its form's
    } else {
        SetControlColor(panel, GetColor("BASE_BACKGROUND_COLOR"));
        SetFontColor(panel, GetColor("FONT_COLOR"));
    }
}

void TThemeManager::ApplyMenuItemRule(QObject* component, const std::string& name) {
    auto* item = qobject_cast<QAction*>(component);
    if (!item || !In(name, {"THBMIVIDEOCREATOR", "THBMISUPERFOCUS", "THBMIPREVIEW", "THBMIQUILLANE",
                            "THBMIFILTRANO", "THBMIGHOST", "MIEXTRAFEATURESTEXTURE", "MIEXTRAFEATURESSHADOW",
                            "MIEXTRAFEATURESREFLECTION"})) {
        return;
    }
    QPixmap bitmap = item->icon().pixmap(16, 16);
    if (LoadThemeImage(bitmap, ComponentName(item))) {
        item->setIcon(QIcon(bitmap));
    }
}

void TThemeManager::ApplyLightImageRule(QObject* component, const std::string& name) {
    auto* image = qobject_cast<TImage*>(component);
    if (!image) {
        return;
    }
    const std::int32_t threshold = static_cast<std::int32_t>(GetColor("PLATFORM_REACTION_PERCENTAGE"));
    const std::int32_t level = ComponentTag(image);
    const bool lit = level >= threshold;
    std::string picture = ComponentName(image);
    if (name == "UPPER_LIGHT") {
        picture = lit ? "UpperLightActive" : "UpperLight";
    } else if (name == "SHADOW_LIGHT") {
        picture = lit ? "ShadowLightActive" : "ShadowLight";
    } else if (name == "RIGHT_LIGHT") {
        picture = lit ? "RightLightActive" : "RightLight";
    } else if (name == "LEFT_LIGHT") {
        picture = lit ? "LeftLightActive" : "LeftLight";
    } else if (name == "BOTTOM_LIGHT") {
        picture = lit ? "BottomLightActive" : level == -1 ? "BottomLightActiveSections" : "BottomLight";
    }
    image->LoadFromResource(picture);
}

void TThemeManager::ApplyToolImageRule(QObject* component, const std::string& name) {
    auto* image = qobject_cast<TImage*>(component);
    if (!image) {
        return;
    }
    std::string picture = ComponentName(image);
    if (In(name, {"IMGVIDEOSTOP", "IMGVIDEOPROGRAMSTART", "IMGSUPERFOCUSSTOP", "IMGSUPERFOCUSSTART",
                  "IMGPLATFORMSTOP", "IMGPLATFORMPROGRAMSTART", "IMGPLATFORMPROGRAMPAUSE",
                  "IMGFREEROTATERIGHT", "IMGFREEROTATELEFT"})) {
        if (ComponentTag(image) == 1) {
            picture += "Active";
        }
    } else if (In(name, {"IMGSUPERFOCUSACTIVE", "IMGPLATFORMACTIVE", "IMGMASKACTIVE", "IMGCAMERAACTIVE",
                         "IMGCLIPORANEWACTIVE", "IMGCLIPORAACTIVE"})) {
        picture = ComponentTag(image) != 0 ? "DeviceActive" : "DeviceInactive";
    } else if (In(name, {"IMGMASKANDPICTUREQUESTION", "IMGFILENAMEPATTERNHELP", "IMGADVANCEDPADDINGQUESTION",
                         "IMGADVANCEDDIAMETERQUESTION", "IMGADVANCEDCONTRASTQUESTION",
                         "IMGADVANCEDBORDERQUESTION", "IMGADVANCEDAUTOMATICLIGHTDIFFERENCEQUESTION"})) {
        picture = "imgContextHelp";
        image->SetAutoSize(false);
        image->SetCenter(true);
    } else if (In(name, {"IMGDETECTPLATFORM", "IMGDETECTCAMERA"})) {
        picture = "imgDetect";
    } else if (In(name, {"IMGUNDOREDOTOOL", "IMGTEXTWATERMARKTOOL", "IMGSUPERFOCUSTOOL", "IMGROTATETOOL",
                         "IMGRESIZETOOL", "IMGPLATFORMTOOL", "IMGMULTIOPERATIONTOOL", "IMGTESSIVARTOOL",
                         "IMGQUILLANETOOL", "IMGMASKTOOL", "IMGINFOTOOL", "IMGIMAGEMANIPULATIONTOOL",
                         "IMGEXTRAFEATURESTOOL", "IMGCROPTOOL", "IMGCAMERATOOL", "IMGCLIPORATOOL",
                         "IMGCLIPORANEWTOOL", "IMGBACKGROUNDTOOL", "IMGADJUSTTOOL"})) {
        if (auto* panel = qobject_cast<TPanel*>(image->parentWidget())) {
            if (ComponentTag(panel) != 0) {
                picture += "Active";
                SetControlColor(panel, GetColor("ACTIVE_TOOL_PANEL_COLOR"));
            } else {
                SetControlColor(panel, GetColor("INACTIVE_TOOL_PANEL_COLOR"));
            }
        }
    }
    image->LoadFromResource(picture);
}

void TThemeManager::ApplyPresetButtonRule(QObject* component) {
    auto* button = qobject_cast<TBCButton*>(component);
    if (!button) {
        return;
    }
    // 1. Usable: enabled on an enabled parent.
    const bool usable = OwnEnabled(button) && (!button->parentWidget() || OwnEnabled(button->parentWidget()));
    const TColor fontColor = usable ? GetColor("FONT_COLOR") : GetColor("FONT_SHADOW_COLOR");
    const int opacity = usable ? 255 : 100;
    // 2. Normal state.
    TBCButtonState& normal = button->StateNormal;
    normal.FontEx.Color = fontColor;
    normal.FontEx.Bold = false;
    normal.FontEx.Italic = !usable;
    normal.FontEx.Underline = false;
    for (TBCGradient* gradient : {&normal.Background.Gradient1, &normal.Background.Gradient2}) {
        gradient->StartColorOpacity = opacity;
        gradient->EndColorOpacity = opacity;
    }
    normal.Background.Style = bbsGradient;
    normal.Background.Gradient1EndPercent = 255.0;
    // 3. A pill or a circle.
    button->Rounding.RoundOptions = rrDefault;
    button->Rounding.RoundX = button->width();
    button->Rounding.RoundY = button->height();
    // 4.
    const int borderWidth = static_cast<int>(GetColor("PRESET_BUTTON_BORDER_WIDTH"));
    for (TBCButtonState* state : {&button->StateNormal, &button->StateHover, &button->StateClicked}) {
        state->Border.Width = borderWidth;
        state->FontEx.FontQuality = fqSystem;
    }
    button->setCursor(Qt::PointingHandCursor);
    // 5. Light colours darken towards the bottom, dark ones come up from a lighter top.
    const TColor c = ColorToRGB(normal.Background.Color);
    const bool light = ColorDistance(BGRA(Red(c), Green(c), Blue(c)), BGRABlack, 0) >= 60.0f;
    TBCGradient& gradient = normal.Background.Gradient1;
    if (light) {
        gradient.StartColor = c;
        gradient.EndColor = BlendColors(c, clBlack, 600000);
    } else {
        gradient.StartColor = BlendColors(c, clWhite, 600000);
        gradient.EndColor = c;
    }
    gradient.DrawMode = dmSet;
    const TColor end = gradient.EndColor;
    const TColor towards = light ? 0x0000FF : 0xFFFFFF;
    // 6. and 7.
    button->StateHover = normal;
    button->StateHover.Background.Gradient1.StartColor = BlendColors(end, towards, 100000);
    button->StateHover.Background.Gradient1.EndColor = end;
    button->StateClicked = button->StateHover;
    button->StateClicked.Background.Gradient1.StartColor = BlendColors(end, towards, 150000);
    button->StateClicked.Background.Gradient1.EndColor = end;
    button->UpdateControl();
}

void TThemeManager::ApplyTrackBarRule(QObject* component, const std::string& name) {
    auto* bar = qobject_cast<TCDTrackBar*>(component);
    // The editor's zoom scroll bars keep their own flat look.
    if (!bar || In(name, {"TBZOOMHORIZONTAL", "TBZOOMVERTICAL"})) {
        return;
    }
    bar->SetDrawStyle(dsExtra2);
    SetFontColor(bar, GetColor("FONT_COLOR"));
    SetParam(bar, "editbox.align", "start");
    SetParam(bar, "editbox.frame.color", Decimal(GetColor("BORDER_COLOR")));
    SetParam(bar, "slider.color", Decimal(GetColor("CHERRY_COLOR")));
    SetParam(bar, "bar.color", Decimal(GetColor("BTN_GRADIENT1_START_COLOR")));
    SetParam(bar, "line.color", Decimal(GetColor("BTN_GRADIENT1_END_COLOR")));
    SetParam(bar, "arrow.pen.color", Decimal(GetColor("FONT_COLOR")));
    SetParam(bar, "button.roundx", "0");
    SetParam(bar, "button.roundy", "0");
    SetParam(bar, "button.border.color", Decimal(GetColor("BTN_GRADIENT1_END_COLOR")));
    if (name == "TBPERCENTAGEZOOM") {
        SetFontColor(bar, 0xF1F1F1);
        SetParam(bar, "bar.color", "2302755");
    }
    bar->update();
}

void TThemeManager::ApplyCustomEditRule(QObject* component, const std::string& name) {
    auto* edit = qobject_cast<TCDEdit*>(component);
    if (!edit) {
        return;
    }
    edit->SetDrawStyle(dsExtra2);
    SetParam(edit, "editbox.frame.color", Decimal(GetColor("BTN_GRADIENT1_END_COLOR")));
    SetFontColor(edit, GetColor("FONT_COLOR"));
    SetParam(edit, "bar.color", Decimal(GetColor("BASE_BACKGROUND_COLOR")));
    SetParam(edit, "arrow.color", Decimal(GetColor("BASE_BACKGROUND_COLOR")));
    for (const char* option : {"editbox.frame.roundx", "editbox.frame.roundy", "button.roundx",
                               "button.roundy", "arrow.color.alpha"}) {
        SetParam(edit, option, "0");
    }
    SetParam(edit, "editbox.gradient1", Decimal(GetColor("BASE_BACKGROUND_COLOR")));
    SetParam(edit, "editbox.gradient2", Decimal(GetColor("BASE_BACKGROUND_COLOR")));
    SetParam(edit, "button.border.color", Decimal(GetColor("BTN_GRADIENT1_END_COLOR")));
    const std::string key = Upper(ComponentName(ComponentOwner(edit))) + "." + name;
    if (In(key, {"QUILLANECREATORFORM._SENUMBEROFSPHERICALS", "QUILLANECREATORFORM._SENUMBEROFPARTS",
                 "QUILLANECREATORFORM._SEQUILLANEIMAGEWIDTH", "QUILLANECREATORFORM._SEQUILLANEIMAGEHEIGHT",
                 "QUILLANECREATORFORM._SEIMAGESPERSPHERICALPRESENTATION",
                 "QUILLANECREATORFORM._SEIMAGESPERPART"})) {
        const int tag = ComponentTag(edit);
        if (tag == 0 || tag == 1) {
            const TColor x = GetColor(tag == 0 ? "STANDARD_EDIT_BACKGROUND_DECTIVE_COLOR"
                                               : "STANDARD_EDIT_BACKGROUND_ACTIVE_COLOR");
            SetParam(edit, "editbox.gradient1", Decimal(x & 0x333333));
            SetParam(edit, "editbox.gradient2", Decimal(x & 0x333333));
            edit->SetColor(x);
        }
    } else if (key == "APPLICATIONSETTINGSFORM._EDTPLATFORMROTATIONTIME") {
        SetFontHeight(edit, -11);
        SetParam(edit, "editbox.frame.roundx", "0");
        SetParam(edit, "editbox.frame.roundy", "0");
        SetParam(edit, "editbox.frame.color", Decimal(GetColor("LIGHT_BORDER_COLOR")));
        SetFontColor(edit, GetColor("FONT_COLOR"));
    }
    edit->update();
}

void TThemeManager::ApplyCustomCheckRule(QObject* component, const std::string& name) {
    auto* check = qobject_cast<TCDButtonControl*>(component);
    if (!check) {
        return;
    }
    check->SetDrawStyle(dsExtra2);
    if (check->font().pointSize() != 8) {
        SetFontSize(check, 8);
    }
    if (OwnEnabled(check)) {
        SetFontColor(check, GetColor("FONT_COLOR"));
    } else {
        TColor color = GetColor("FONT_COLOR_INACTIVE");
        if (In(name, {"CBSETTINGSORIGINAL", "CBSETTINGS500", "CBSETTINGS1360"})) {
            color |= 0x3F3F3F;
        }
        SetFontColor(check, color);
    }
}

void TThemeManager::ApplyStringGridRule(QWidget* widget, const std::string& name) {
    auto* grid = qobject_cast<QTableView*>(widget);
    if (!grid) {
        return;
    }
    const TColor start = GetColor("TOOLBAR_GRADIENT_START_COLOR");
    SetControlColor(grid, start);
    SetControlColor(grid->viewport(), start);
    SetFixedColor(grid, start);
    grid->setProperty("EditorColor", start); // the in-place editor's brush
    SetFontHeight(grid, -11);
    if (In(name, {"SGPRESETSGROUPLIST", "LVSHORTCUTS"})) {
        SetFixedColor(grid, GetColor("TOOLBAR_GRADIENT_END_COLOR"));
        SetFontColor(grid, 0xFFFFFF);
        SetControlColor(grid, start);
        grid->setProperty("FixedHotColor", 0x0000FF);
        grid->setProperty("BorderColor", 0x00FF00);
        QPalette palette = grid->palette();
        palette.setColor(QPalette::Highlight, ToQColor(0x800080));
        grid->setPalette(palette);
        grid->setShowGrid(false);
    }
}

void TThemeManager::ApplyDataGridRule(QWidget* widget, const std::string& name) {
    auto* grid = qobject_cast<QTableView*>(widget);
    if (!grid) {
        return;
    }
    grid->setFrameShape(QFrame::NoFrame);
    grid->setProperty("Flat", true);
    grid->setProperty("AlwaysShowSelection", false);
    if (name != "DBGGROUPPRESETSGRID") {
        SetFontColor(grid, GetColor("FONT_COLOR"));
        SetControlColor(grid, GetColor("BASE_BACKGROUND_COLOR"));
        SetControlColor(grid->viewport(), GetColor("BASE_BACKGROUND_COLOR"));
        SetFixedColor(grid, GetColor("SILVER_COLOR"));
    } else {
        SetControlColor(grid, 0xFFFFFF);
        SetControlColor(grid->viewport(), 0xFFFFFF);
        SetFontColor(grid, 0x000000);
    }
}

void TThemeManager::ApplyTitleLabelRule(QObject* component, const std::string& name) {
    auto* label = qobject_cast<TBCLabel*>(component);
    if (!label) {
        return;
    }
    TBCFont& font = label->FontEx;
    font.Color = GetColor("FONT_COLOR");
    font.ShadowColor = GetColor("FONT_SHADOW_COLOR");
    font.Height = 11;
    font.FontQuality = fqSystem;
    auto titleLook = [&] {
        label->move(label->x(), 3);
        font.Name = "default";
        font.FontQuality = fqSystem;
        font.Color = GetColor("LBL_TITLE_FONT_COLOR");
        font.Height = 17;
        font.Bold = true;
        label->Background.Color = GetColor("LBL_TITLE_COLOR");
        label->Background.Style = bbsColor;
        label->Border.Width = 0;
    };
    auto rounding = [&](unsigned squareCorners) {
        label->Rounding.RoundOptions = squareCorners;
        label->Rounding.RoundX = static_cast<int>(GetColor("ROUND_X"));
        label->Rounding.RoundY = static_cast<int>(GetColor("ROUND_Y"));
    };
    if (In(name, {"LBLUNDOREDOTITLE", "LBLTEXTWATERMARK"})) {
        font.Height = 14;
        font.Bold = true;
        font.Color = GetColor("LBL_TITLE_FONT_COLOR");
        label->Background.Color = GetColor("LBL_TITLE_COLOR");
        label->Background.Style = bbsColor;
        rounding(rrTopRightSquare | rrBottomRightSquare);
    } else if (In(name, {"LBLSUPERFOCUSTITLE", "LBLMASKANDPHOTOTITLE", "LBLIMAGEMANIPULATIONTITLE",
                         "LBLEXTRAFEATURES", "LBLCROPTITLE", "LBLCLIPORATITLE", "LBLCLIPORANEWTITLE",
                         "LABEL7", "LABEL22"})) {
        label->resize(158, label->height());
        label->move(10, label->y());
        titleLook();
        rounding(rrTopRightSquare | rrBottomRightSquare);
    } else if (In(name, {"LBLSETTINGSTAGTITLE", "LBLSETTINGSSHORTCUTSTITLE", "LBLSETTINGSGENERALTITLE",
                         "LBLSETTINGSCAMERATITLE", "LBLSETTINGSADVANCEDTITLE", "LBLROTATE", "LBLRESIZETITLE",
                         "LBLMULTIOPERATIONTITLE", "LBLTESSIVARTITLE", "LBLMASKANDPHOTOSETTINGSTITLE",
                         "LBLBACKGROUNDHEADER", "LBLADJUSTCOLORS"})) {
        label->resize(158, label->height());
        label->move(0, label->y());
        titleLook();
        rounding(rrTopLeftSquare | rrBottomLeftSquare);
    } else if (name == "LBLNUMBEROFSPHERICALS") {
        TEnabledLookFollower::Follow(label);
        font.Color = OwnEnabled(label) ? GetColor("FONT_COLOR") : GetColor("FONT_COLOR_INACTIVE") | 0x3F3F3F;
    } else if (name == "LBLTESSIVARWARNINGS") {
        font.Color = 0x0000FF;
    } else if (In(name, {"LBLTESSIVARSENDINGPRESENTATIONS", "LBLTESSIVARSENDINGPHOTOS",
                         "LBLTESSIVARACCOUNTSTATUS"})) {
        const int tag = ComponentTag(label);
        font.Color = tag == 0 ? 0x0000FF : tag == 1 ? 0x008000 : GetColor("FONT_COLOR");
        font.ShadowColor = GetColor("FONT_SHADOW_COLOR");
        font.Height = 11;
    }
    label->UpdateControl();
}

void TThemeManager::ApplyButtonRule(QObject* component, const std::string& name) {
    auto* button = qobject_cast<TBCButton*>(component);
    if (!button) {
        return;
    }
    // 1.
    button->setCursor(Qt::PointingHandCursor);
    const bool usable = OwnEnabled(button) && (!button->parentWidget() || OwnEnabled(button->parentWidget()));
    button->StateNormal.FontEx.Color = usable ? GetColor("FONT_COLOR") : GetColor("FONT_SHADOW_COLOR");
    button->StateNormal.FontEx.Bold = false;
    button->StateNormal.FontEx.Italic = !usable;
    button->StateNormal.FontEx.Underline = false;
    // 2.
    for (TBCRounding* rounding : {&button->Rounding, &button->RoundingDropDown}) {
        rounding->RoundX = 0;
        rounding->RoundY = 0;
    }
    button->InnerMargin = 0;
    // 3.
    auto look = [](TBCButtonState& state, TColor background, TColor border, int width) {
        state.Background.Color = background;
        state.Background.Style = bbsColor;
        state.Border.Style = bboSolid;
        state.Border.Color = border;
        state.Border.Width = width;
        state.Border.LightWidth = 0;
    };
    look(button->StateNormal, GetColor("BTN_GRADIENT1_START_COLOR"), GetColor("BTN_GRADIENT1_END_COLOR"), 1);
    look(button->StateHover, GetColor("BTN_GRADIENT2_START_COLOR"), GetColor("BTN_GRADIENT2_END_COLOR"), 1);
    look(button->StateClicked, GetColor("BTN_GRADIENT2_START_COLOR"), GetColor("BTN_GRADIENT2_END_COLOR"), 3);
    TBCButtonState* states[] = {&button->StateNormal, &button->StateHover, &button->StateClicked};
    for (TBCButtonState* state : states) {
        state->FontEx.TextAlignment = taCenter;
        state->FontEx.FontQuality = fqSystem;
        state->FontEx.Height = 11;
        state->FontEx.WordBreak = true;
    }
    // 4.
    const std::string componentName = ComponentName(button);
    if (In(name, {"IMGCLOSEAPPLICATIONTOOL", "BCBZOOMOUT", "BCBZOOMMOVE", "BCBZOOMIN", "BCBTOTALGHOST",
                  "BCBMAINUNDO", "BCBMAINREDO", "BCBBESTFIT", "BCB100PERCENT"})) {
        button->ShowCaption = false;
        if (name == "BCBMAINUNDO") {
            LoadThemeImage(button->Glyph, "Undo");
        } else if (name == "BCBMAINREDO") {
            LoadThemeImage(button->Glyph, "Redo");
        } else if (name == "IMGCLOSEAPPLICATIONTOOL") {
            LoadThemeImage(button->Glyph, "imgCloseApplicationTool");
        }
    } else if (In(name, {"BTNVIDEOPROGRAMCONTROL", "BTNSHOWWATERMARKSETTINGS", "BTNSHOWTEXTSETTINGS",
                         "BTNPLATFORMPROGRAMCONTROL", "BTNPICTUREMODE", "BTNQUILLANEEXTENDED",
                         "BTNQUILLANEBASIC", "BTNMASKMODE", "BTNLIGHT", "BTNCOLORS", "BCBPOLISHTAB",
                         "BCBLICENSETAB", "BCBENGLISHTAB", "BCBCREDITSTAB", "BCBCLTAB",
                         "BCBBACKGROUNDOBJECTDETECTION", "BCBBACKGROUNDMANUAL", "BCBBACKGROUNDAUTOMATIC"})) {
        button->resize(button->width(), 21);
        button->setToolTip(button->Caption());
        button->ShowCaption = In(name, {"BTNQUILLANEEXTENDED", "BTNQUILLANEBASIC", "BCBPOLISHTAB",
                                        "BCBLICENSETAB", "BCBENGLISHTAB", "BCBCREDITSTAB", "BCBCLTAB"});
        LoadThemeImage(button->Glyph, componentName);
    } else if (In(name,
                  {"BTNSHOWFOLDERFORMULTIPICTURES", "BTNSELECTTARGETFOLDER", "BTNQUILLANERESTORE",
                   "BTNQUILLANERESTORE1", "BTNQUILLANERESTORE2", "BTNQUILLANERESTORE3", "BTNQUILLANERESTORE4",
                   "BTNQUILLANERESTORE5", "BCBSHOWINFOLDERMOVIEPREVIEW", "BCBSHOWINFOLDER",
                   "BCBREFRESHPICTUREBROWSER", "BCBPRESETGROUPSPARAMETERS", "BCBPLAYMOVIEPREVIEW",
                   "BCBQUILLANESHOWINFOLDER", "BCBDOFPREVIEW", "BCBCHANGEFOLDER"})) {
        button->ShowCaption = false;
        button->resize(26, 26);
        for (TBCButtonState* state : states) {
            state->Border.Style = bboNone;
        }
        if (name == "BCBQUILLANESHOWINFOLDER") {
            SetControlColor(button, GetColor("BOTTOM_GRADIENT2_START_COLOR"));
        }
        if (name == "BCBREFRESHPICTUREBROWSER") {
            LoadThemeImage(button->Glyph, "BrowserRefresh");
        } else if (name.find("BTNQUILLANERESTORE") != std::string::npos) {
            LoadThemeImage(button->Glyph, "btnQuillaneRestore");
            button->StateNormal.Background.Style = bbsClear;
            button->StateHover.Background.Style = bbsGradient;
            button->StateClicked.Background.Style = bbsColor;
        } else if (name == "BCBDOFPREVIEW") {
            LoadThemeImage(button->Glyph, "LensAperture");
            button->StateHover.Border.Style = bboSolid;
            button->StateClicked.Border.Style = bboSolid;
        } else if (name == "BCBCHANGEFOLDER") {
            LoadThemeImage(button->Glyph, "OpenedFolder");
        } else if (name == "BCBPRESETGROUPSPARAMETERS") {
            LoadThemeImage(button->Glyph, "bcbPresetGroupsParameters");
        } else if (name == "BCBPLAYMOVIEPREVIEW") {
            LoadThemeImage(button->Glyph, "Play");
        } else {
            LoadThemeImage(button->Glyph, "ShowInFolder");
        }
    } else if (name == "BCBUNDO") {
        LoadThemeImage(button->Glyph, "Undo");
    } else if (name == "BCBREDO") {
        LoadThemeImage(button->Glyph, "Redo");
    } else if (In(name, {"BCBROTATELIVEVIEWRIGHT", "BCBROTATELIVEVIEWLEFT"})) {
        LoadThemeImage(button->Glyph, componentName);
    } else if (In(name, {"BTNMANIPULATIONSMUDGE", "BTNMANIPULATIONERASER", "BTNMANIPULATIONCOLORPICKER",
                         "BTNMANIPULATIONCLONE"})) {
        button->ShowCaption = false;
        LoadThemeImage(button->Glyph, componentName);
    } else if (name == "BTNLASERPOINTER") {
        LoadThemeImage(button->Glyph, componentName + (button->Down() ? "Active" : ""));
    } else if (In(name, {"_BTNEXTRAFEATURE", "BCBAUTOCROP"})) {
        button->Glyph = QPixmap();
    }
    button->UpdateControl();
}

std::unique_ptr<TThemeManager> CreateThemeManagerByName(const std::string& className) {
    for (const TRegisteredSet& set : RegisteredSets) {
        if (Upper(set.ClassName) == Upper(className)) {
            return set.Create();
        }
    }
    return CreateThemeManager<TThemeManager>();
}

bool LoadThemeImage(QPixmap& target, const std::string& imageName) {
    if (imageName.empty()) {
        return false;
    }
    const TResourceEntry* entry = Resources().Find(imageName, "PNG");
    if (!entry) {
        return false;
    }
    QPixmap picture;
    if (!picture.loadFromData(entry->Data.data(), static_cast<uint>(entry->Data.size()), "PNG")) {
        return false;
    }
    target = picture;
    return true;
}

TThemeManager* ThemeManager() {
    return programThemeManager.get();
}

void InitThemeManager() {
    programThemeManager = CreateThemeManagerByName("TThemeManagerDark");
    ApplyThemePalette(*programThemeManager);
}

void FinalizeThemeManager() {
    if (programThemeManager) {
        RestoreStandardPalette();
    }
    programThemeManager.reset();
}
