/*
 * Launches the application and runs it, or prints the error and returns 1.
 */
#include <cstdio>

#include "app/application.h"

int main() {
    std::string error;
    auto app = Application::launch(ApplicationOptions{}, &error);
    if (!app) {
        std::fprintf(stderr, "velmor: %s\n", error.c_str());
        return 1;
    }
    app->run();
    return 0;
}
