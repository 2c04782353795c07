// A scrolling column of settings: the mouse wheel over a list that is closed scrolls the column and leaves
// the list's value alone (a wheel meant for the column must not change a setting, a camera's aperture).
#pragma once

class QScrollArea;

// Every list inside Area at the time of the call hands its wheel to Area while its list is closed; call
// again after lists were moved in.
void ScrollAreaTakesTheWheelOverClosedLists(QScrollArea* area);
