/* A block comment
   spanning three lines
 */
#include <stdio.h>
#ifdef DEBUG
int debug = 1;
#endif

int main(int argc, char **argv)
{
    if (argc > 1) {
        printf("%s\n", argv[1]);
    } else {
        return 1;
    }
    /* one-line comment */ int x = 0;
    return x; /* ends
    here */ }
