#include "ProgramWindows.h"

ProgramWindows::ProgramWindows(FormServices services) : Form1(services) {
    Form1.setResultWindow(&Form2);
    Form1.setSplashWindow(&Form3);
    Form3.showCentred();
}
