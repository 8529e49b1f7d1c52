/*
 * Runs the tests with the hooks that the shell connects.
 */
#include "shell/LowerFolders.h"
#include "support/TestMain.h"

int main(int argc, char** argv) {
    return mirel::runTests(argc, argv, mirel::shell::connectLowerFolders);
}
