// The same checks, compiled as C++.
#include "forms.c"
