// Does nothing: linked against the program's libraries, its start and exit time is what loading
// them costs before any line of the program runs (the start-up benchmark times it).
int main() { return 0; }
