// Small builders of the named controls the tool panels are made of: each control gets its component
// name (the look restyles by it), its caption and its parent, and joins the end of the parent's box
// layout when the parent has one.
#pragma once

#include "look/bgra_controls.h"
#include "look/custom_drawn_check_boxes.h"
#include "look/custom_drawn_edits.h"
#include "look/custom_drawn_track_bars.h"
#include "look/standard_controls.h"

#include <QLabel>
#include <QString>

#include <functional>

class QWidget;

// A panel that stacks its children top-down (vertical) or side by side.
TPanel* MakePanel(QWidget* parent, const char* name, bool vertical = true, int spacing = 4, int margin = 6);
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption);
// A title label in bold.
QLabel* MakeTitle(QWidget* parent, const char* name, const QString& caption);
TBCButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QString& hint = {});
TCDCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& caption);
// Radio buttons of one group index exclude each other.
TCDRadioButton* MakeRadioButton(QWidget* parent, const char* name, const QString& caption, int group);
TCDTrackBar* MakeTrackBar(QWidget* parent, const char* name, int minimum, int maximum, int position,
                          bool vertical = false);
TCDSpinEdit* MakeSpinEdit(QWidget* parent, const char* name, double minimum, double maximum, double value);
// A key-down handler's rule for size fields: a digit key is swallowed while the field's value is at its
// maximum, unless it replaces selected text.
void SwallowDigitAtMaximum(const TCDSpinEdit* edit, int& key);
// Appends the widget to its parent's box layout, when there is one.
void AddToParentLayout(QWidget* widget);
// Calls the handler when the left button is released over the widget (a panel, a label, a picture).
void OnWidgetClick(QWidget* widget, std::function<void()> handler);
// Calls the handler after every resize of the widget.
void OnWidgetResize(QWidget* widget, std::function<void()> handler);
// "R:%d, G:%d, B:%d" of a colour.
QString RGBCaption(int red, int green, int blue);
