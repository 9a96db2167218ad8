// Program entry; replaced by the real start-up once the hosts exist.
int main() {
    return 0;
}
