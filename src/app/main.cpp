#include "app/App.h"

int main(int argc, char** argv) {
    return om::RunApp(argc, argv);
}
