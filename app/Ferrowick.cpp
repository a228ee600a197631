// Program entry of the customer data exchange tool.
#include <cstdio>

int main() {
  std::puts("Ferrowick");
  return 0;
}
