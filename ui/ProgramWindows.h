#pragma once

#include "FormServices.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

// The program's three windows in their start-up order: the main window, which loads the
// profile, the hidden Result window, and the splash, shown on top.
class ProgramWindows {
  public:
    explicit ProgramWindows(FormServices services);

    TForm1 Form1;
    TForm2 Form2;
    TForm3 Form3;
};
