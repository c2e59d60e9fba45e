// Placeholder entry point until the conversion run and the console front
// ends are linked in; the real one calls quill::ProgramMain.
int main() { return 0; }
