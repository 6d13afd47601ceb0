#include <stdio.h>
/* Grüße, naïve café: "€" */
int main(void)
{
	char *s = "a{b}\\c & <d>";
	return 0; // done 😀
}
