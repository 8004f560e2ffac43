// Tessary's entry point: the application object is wired here.
#include <cstdio>

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  std::puts("Tessary V1.1.0");
  return 0;
}
