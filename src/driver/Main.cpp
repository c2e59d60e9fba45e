// Placeholder entry point until the dispatch lands.
int main() { return 0; }
