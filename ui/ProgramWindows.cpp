#include "ProgramWindows.h"

#include <utility>

ProgramWindows::ProgramWindows(FormServices services) : Form1(std::move(services)) {
    Form1.setResultWindow(&Form2);
    Form1.setSplashWindow(&Form3);
    Form3.showCentred();
}
