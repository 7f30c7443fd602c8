#pragma once
// Turns a read JWW drawing into panel records: lines, then circles, arcs
// and ellipses, then points, then texts. Solids, dimensions, block inserts
// and block definitions are not imported.
#include "import/panel/jww_reader.h"
#include "import/panel/panel_store.h"

// Panel colour of a JWW pen colour, panel line style of a JWW pen style.
int PanelColorOfJww(int penColor);
int PanelStyleOfJww(int penStyle);

void ImportJww(TPanelStore& panel, const TJwwDrawing& drawing);
