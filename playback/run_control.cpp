// Run control: the start delay and pause countdowns.
#include "ui/main_window.h"

void TForm1::Timer1Timer()
{
}

void TForm1::Timer2Timer()
{
}
