// The drawers of the custom-drawn controls: the registry by draw style, the drawer base with the state
// snapshots it paints from, and the common drawer every other style builds on.
#pragma once

#include "core/geometry.h"
#include "look/components.h"
#include "look/name_value_list.h"

#include <QFont>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

class QPainter;
class TCDControl;

enum TCDDrawStyle {
    dsDefault,
    dsCommon,
    dsWinCE,
    dsWin2000,
    dsWinXP,
    dsWindows7,
    dsKDEPlastique,
    dsGNOME,
    dsMacOSX,
    dsAndroid,
    dsExtra1,
    dsExtra2,
    dsExtra3,
    dsExtra4,
    dsExtra5,
    dsExtra6,
    dsExtra7,
    dsExtra8,
    dsExtra9,
    dsExtra10,
};
inline constexpr int DrawStyleCount = dsExtra10 + 1;

// The state of a control: a set of these flags.
using TCDControlState = std::uint32_t;
inline constexpr TCDControlState csfEnabled = 1u << 0;
inline constexpr TCDControlState csfRaised = 1u << 1;
inline constexpr TCDControlState csfSunken = 1u << 2;
inline constexpr TCDControlState csfHasFocus = 1u << 3;
inline constexpr TCDControlState csfReadOnly = 1u << 4;
inline constexpr TCDControlState csfMouseOver = 1u << 5;
inline constexpr TCDControlState csfOn = 1u << 6;
inline constexpr TCDControlState csfOff = 1u << 7;
inline constexpr TCDControlState csfPartiallyOn = 1u << 8;
inline constexpr TCDControlState csfHorizontal = 1u << 9;
inline constexpr TCDControlState csfVertical = 1u << 10;
inline constexpr TCDControlState csfRightToLeft = 1u << 11;
inline constexpr TCDControlState csfTopDown = 1u << 12;
inline constexpr TCDControlState csfLeftArrow = 1u << 13;
inline constexpr TCDControlState csfRightArrow = 1u << 14;
inline constexpr TCDControlState csfDownArrow = 1u << 15;
inline constexpr TCDControlState csfUpArrow = 1u << 16;

// The kinds of control a drawer paints.
enum TCDControlID {
    cidControl = 0,
    cidButton = 3,
    cidEdit = 4,
    cidSpinEdit = 5,
    cidCheckBox = 6,
    cidRadioButton = 7,
    cidStaticText = 13,
    cidTrackBar = 14,
    cidProgressBar = 15,
};

// Measures a drawer answers (GetMeasures).
enum TCDMeasure {
    TCDEDIT_LEFT_TEXT_SPACING = 1024,
    TCDEDIT_RIGHT_TEXT_SPACING,
    TCDEDIT_TOP_TEXT_SPACING,
    TCDEDIT_BOTTOM_TEXT_SPACING,
    TCDCHECKBOX_SQUARE_HALF_HEIGHT,
    TCDCHECKBOX_SQUARE_HEIGHT,
    TCDRADIOBUTTON_CIRCLE_HEIGHT,
    TCDPROGRESSBAR_FRAME_WIDTH,
    TCDTRACKBAR_LEFT_SPACING = 4096,
    TCDTRACKBAR_RIGHT_SPACING = 4097,
};
// Measures that depend on the control's state (GetMeasuresEx).
enum TCDMeasureEx {
    TCDCONTROL_CAPTION_WIDTH = 2048,
    TCDCONTROL_CAPTION_HEIGHT,
    TCDEDIT_CARET_HEIGHT,
};

// What a control tells its drawer before each paint.
class TCDControlStateEx {
public:
    virtual ~TCDControlStateEx() = default;
    TColor ParentRGBColor = 0xC0C0C0;
    TColor RGBColor = 0;
    TColor FontColor = 0; // resolved to RGB
    QString Caption;
    QFont Font;
    bool AutoSize = false;
    TNameValueList ExtraParams; // a copy of the control's Params
};

class TCDButtonStateEx : public TCDControlStateEx {
public:
    const QPixmap* Glyph = nullptr;
};

class TCDEditStateEx : public TCDControlStateEx {
public:
    bool CaretIsVisible = false;
    TPoint CaretPos;               // column, line; columns count from 0
    int RememberedCaretX = 0;      // the column kept when moving between lines
    TPoint SelStart;               // column, line
    TPoint SelLength;              // columns, lines; may be negative
    TPoint VisibleTextStart{1, 0}; // first visible character (from 1), first visible line
    bool EventArrived = false;
    bool MultiLine = false;
    const QStringList* Lines = nullptr;
    int FullyVisibleLinesCount = 0;
    int LineHeight = 0;
    QChar PasswordChar;
    int LeftTextMargin = 0;
};

class TCDPositionedCStateEx : public TCDControlStateEx {
public:
    double FloatPos = 0;      // Position / (Max - Min)
    int PosCount = 0;         // Max - Min + 1
    int PosRelativeToMin = 0; // Position - Min
    double FloatPageSize = 0;
    bool ArrowsVisible = false;
    int ArrowSize = 0;
};

class TCDTrackBarStateEx : public TCDPositionedCStateEx {
public:
    bool EditBoxVisible = false;
    int EditBoxWidth = 0;  // its width + 3 when visible, else 0
    int EditBoxHeight = 0; // its height + 3 when visible, else 0
    int EditBoxTop = 0;
    int EditBoxLeft = 0;
    int EditBoxAlign = 0; // 0 start, 1 end
    TColor EditBoxFrameColor = 0;
    int SliderSize = 0;
    TColor SliderColor = 0;
    int BarSize = 4;
    TColor BarColor = 0;
};

class TCDProgressBarStateEx : public TCDControlStateEx {
public:
    double PercentPosition = 0; // 0..1
    bool ShowText = false;
    bool Smooth = false;
    int Style = 0; // 0 normal, 1 marquee
};

class TCDSpinStateEx : public TCDEditStateEx {
public:
    bool ArrowsVisible = false;
    int ArrowSize = 0;
    TColor ArrowColor = 0;
};

// 31 colours, indexed like the system colours 0..24 and 26..31.
class TCDColorPalette {
public:
    static constexpr int Count = 31;
    TColor Color(int index) const { return colors_.at(static_cast<std::size_t>(index)); }
    void SetColor(int index, TColor color) { colors_.at(static_cast<std::size_t>(index)) = color; }
    // Palette indexes of the colours the drawers use.
    static constexpr int Window = 5;
    static constexpr int WindowText = 8;
    static constexpr int Highlight = 13;
    static constexpr int HighlightText = 14;
    static constexpr int BtnFace = 15;
    static constexpr int BtnShadow = 16;
    static constexpr int GrayText = 17;
    static constexpr int BtnText = 18;
    static constexpr int BtnHighlight = 20;
    static constexpr int DkShadow3D = 21;
    static constexpr int Light3D = 22;
    static constexpr int Form = 30;

private:
    std::array<TColor, Count> colors_{};
};

// The drawer base: it answers measures and paints every kind of control from its state.
class TCDDrawer {
public:
    enum TPaletteKind { pkDefault, pkNative, pkFallback };

    TCDDrawer();
    virtual ~TCDDrawer();
    TCDDrawer(const TCDDrawer&) = delete;
    TCDDrawer& operator=(const TCDDrawer&) = delete;

    virtual void CreateResources() {}
    virtual void LoadResources() {}
    virtual void FreeResources() {}
    virtual void LoadFallbackPaletteColors() {}
    virtual bool PalDefaultUsesNativePalette() const { return false; }
    virtual TCDDrawStyle GetDrawStyle() const { return dsCommon; }

    virtual int GetMeasures(int measureId) = 0;
    virtual int GetMeasuresEx(QPainter& canvas, int measureId, TCDControlState state,
                              const TCDControlStateEx& stateEx) = 0;
    virtual TSize CalculatePreferredSize(QPainter& canvas, int controlId, TCDControlState state,
                                         const TCDControlStateEx& stateEx, bool withThemeSpace) = 0;
    virtual void DrawTickmark(QPainter& canvas, TPoint position, TCDControlState state) = 0;
    virtual void DrawGenericControl(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                                    const TCDControlStateEx& stateEx) = 0;
    virtual void DrawButton(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                            const TCDButtonStateEx& stateEx) = 0;
    virtual void DrawEditBackground(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                                    const TCDEditStateEx& stateEx) = 0;
    virtual void DrawEditFrame(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                               const TCDEditStateEx& stateEx) = 0;
    virtual void DrawCaret(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                           const TCDEditStateEx& stateEx) = 0;
    virtual void DrawEdit(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                          const TCDEditStateEx& stateEx) = 0;
    virtual void DrawCheckBoxSquare(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                                    const TCDControlStateEx& stateEx) = 0;
    virtual void DrawCheckBox(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                              const TCDControlStateEx& stateEx) = 0;
    virtual void DrawRadioButtonCircle(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                                       const TCDControlStateEx& stateEx) = 0;
    virtual void DrawRadioButton(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                                 const TCDControlStateEx& stateEx) = 0;
    virtual void DrawStaticText(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                                const TCDControlStateEx& stateEx) = 0;
    virtual void DrawTrackBar(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                              const TCDPositionedCStateEx& stateEx) = 0;
    virtual void DrawProgressBar(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                                 const TCDProgressBarStateEx& stateEx) = 0;
    virtual void DrawSpinEditBackground(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                                        const TCDSpinStateEx& stateEx) = 0;
    virtual void DrawSpinEditArrow(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                                   const TCDSpinStateEx& stateEx) = 0;
    virtual void DrawSpinEdit(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                              const TCDSpinStateEx& stateEx) = 0;

    // Paints a control of the given kind; kinds the system does not use draw nothing.
    void DrawControl(QPainter& canvas, TPoint position, TSize size, int controlId, TCDControlState state,
                     const TCDControlStateEx& stateEx);
    // Loads the palette of the given kind (a control does this when it switches to this drawer).
    void LoadPalette(TPaletteKind kind = pkDefault);
    // The colour a control of this kind takes while its own colour is the default.
    TColor GetControlDefaultColor(int controlId) const;

    const TCDColorPalette& Palette() const { return *palette_; }
    TCDColorPalette& Palette() { return *palette_; }
    const TCDColorPalette& FallbackPalette() const { return *fallbackPalette_; }
    TPaletteKind PaletteKind() const { return paletteKind_; }

    // The control being painted; valid only during one paint.
    TCDControl* CurrentControl() const { return currentControl_; }
    void SetCurrentControl(TCDControl* control) { currentControl_ = control; }

protected:
    // Subclasses call this at the end of their constructor: the fallback colours, the fallback copy and
    // the resources (virtual calls do not reach a subclass from the base constructor).
    void FinishCreation();
    void LoadNativePaletteColors();
    void LoadDefaultFallbackColors();

private:
    std::unique_ptr<TCDColorPalette> palette_;
    std::unique_ptr<TCDColorPalette> fallbackPalette_;
    TPaletteKind paletteKind_ = pkDefault;
    TCDControl* currentControl_ = nullptr;
};

// The common drawer (dsCommon): a plain flat-bevelled look.
class TCDDrawerCommon : public TCDDrawer {
public:
    TCDDrawerCommon();

    int GetMeasures(int measureId) override;
    int GetMeasuresEx(QPainter& canvas, int measureId, TCDControlState state,
                      const TCDControlStateEx& stateEx) override;
    TSize CalculatePreferredSize(QPainter& canvas, int controlId, TCDControlState state,
                                 const TCDControlStateEx& stateEx, bool withThemeSpace) override;
    void DrawTickmark(QPainter& canvas, TPoint position, TCDControlState state) override;
    // The 7 x 7 check mark, three pixels thick, in Color.
    static void DrawTickmarkIn(QPainter& canvas, TPoint position, const QColor& color);
    void DrawGenericControl(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                            const TCDControlStateEx& stateEx) override;
    void DrawButton(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                    const TCDButtonStateEx& stateEx) override;
    void DrawEditBackground(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                            const TCDEditStateEx& stateEx) override;
    void DrawEditFrame(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                       const TCDEditStateEx& stateEx) override;
    void DrawCaret(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                   const TCDEditStateEx& stateEx) override;
    void DrawEdit(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                  const TCDEditStateEx& stateEx) override;
    void DrawCheckBoxSquare(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                            const TCDControlStateEx& stateEx) override;
    void DrawCheckBox(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                      const TCDControlStateEx& stateEx) override;
    void DrawRadioButtonCircle(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                               const TCDControlStateEx& stateEx) override;
    void DrawRadioButton(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                         const TCDControlStateEx& stateEx) override;
    void DrawStaticText(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                        const TCDControlStateEx& stateEx) override;
    void DrawTrackBar(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                      const TCDPositionedCStateEx& stateEx) override;
    void DrawProgressBar(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                         const TCDProgressBarStateEx& stateEx) override;
    void DrawSpinEditBackground(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                                const TCDSpinStateEx& stateEx) override;
    void DrawSpinEditArrow(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                           const TCDSpinStateEx& stateEx) override;
    void DrawSpinEdit(QPainter& canvas, TPoint position, TSize size, TCDControlState state,
                      const TCDSpinStateEx& stateEx) override;

protected:
    // The text of a line as the edit shows it (password characters in place of the text when set).
    static QString VisibleLineText(const TCDEditStateEx& stateEx, int line);
    // The height of one text line of the edit.
    int EditLineHeight(const TCDEditStateEx& stateEx, int controlHeight);
};

// n scaled to the screen: n x pixels per inch / 125, rounded, above 125 pixels per inch; else n.
int ScaledSize(int n);

// The drawer registered for a style (dsDefault stands for dsCommon); null when none is. The registry
// holds the common drawer and the program's own drawer (dsExtra2) from its first use.
TCDDrawer* GetDrawerForStyle(TCDDrawStyle style);
// Registers Drawer for Style, freeing the one registered before.
void RegisterDrawer(std::unique_ptr<TCDDrawer> drawer, TCDDrawStyle style);
// Frees the drawer of Style (tests use it to see the failure of a missing drawer).
void UnregisterDrawer(TCDDrawStyle style);
