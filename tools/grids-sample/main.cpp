// Writes grids-strings.png, grids-customers.png and grids-navigator.png: the
// platform grids and the data navigator drawn by the window layer without a
// display.
#include <cstdlib>
#include <iostream>
#include <string>

#include "tools/grids-sample/GridsSample.h"

int main(int argc, char** argv) {
  // Drawn offscreen whatever display there is.
  setenv("FERROWICK_UI", "headless", 1);
  const std::string folder = argc > 1 ? argv[1] : ".";
  RegisterUiClasses();
  RegisterDBControlClasses();

  bool ok = true;
  gridssample::StringScene strings = gridssample::BuildStringScene();
  ok = gridssample::WritePicture(strings.Form, folder + "/grids-strings.png") && ok;
  strings.Form->Free();
  gridssample::CustomerScene customers = gridssample::BuildCustomerScene();
  ok = gridssample::WritePicture(customers.Form, folder + "/grids-customers.png") && ok;
  customers.Form->Free();
  gridssample::NavigatorScene navigators = gridssample::BuildNavigatorScene();
  ok = gridssample::WritePicture(navigators.Form, folder + "/grids-navigator.png") && ok;
  navigators.Form->Free();
  if (!ok) {
    std::cerr << "grids-sample: could not write the pictures to " << folder << "\n";
    return 1;
  }
  std::cout << "wrote grids-strings.png, grids-customers.png and grids-navigator.png to " << folder << "\n";
  return 0;
}
