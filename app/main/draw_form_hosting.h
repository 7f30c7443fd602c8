#pragma once
// What the drawing window reads from the main window when it draws: the
// grid and back-layer switches, the page in front, the stage grid and the
// scale pane. Connected once, when the window is hosted in the CAD page.
class TMainForm;
class TDrawForm;

void ConnectDrawForm(TMainForm& main, TDrawForm& draw);

// What cursor tracking and the keys read: the snap switches, the position
// panes, the input box, the repeat value and the commands the keys start.
void ConnectInteraction(TMainForm& main, TDrawForm& draw);
