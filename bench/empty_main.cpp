// A plain process: an empty C++ main, the floor of every whole-process figure
// (bench/startup.sh).
int main() {
  return 0;
}
