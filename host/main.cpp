#include "main.h"

int main(int argc, char **argv)
{
    return polanica_app_main(argc, argv);
}
