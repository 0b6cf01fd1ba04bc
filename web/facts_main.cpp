// Prints what the site's tools need to know of the game (facts.h), for the build.
#include <iostream>

#include "web/facts.h"

int main() {
    std::cout << forest::web::factsJson() << "\n";
    return 0;
}
