// Tessary's entry point: the station checks, the toolkit and the application.
#include "app/application.h"

int main(int argc, char** argv) { return tessary::app::run_tessary(argc, argv); }
