/* The yardstick of the whole-process figures: reads a database file, splits it at its
 * separator bytes (0x00, 0x01, 0x02) into pieces, and writes the pieces back, each
 * followed by its separator, to OUT. As fast as the file can be read and written.
 *
 *   bench_raw_split IN OUT
 */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

struct piece {
    size_t start;
    size_t length;
};

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s IN OUT\n", argv[0]);
        return 2;
    }
    int in = open(argv[1], O_RDONLY);
    struct stat info;
    if (in < 0 || fstat(in, &info) != 0) {
        perror(argv[1]);
        return 3;
    }
    size_t size = (size_t)info.st_size;
    char* bytes = malloc(size + 1);
    size_t got = 0;
    while (got < size) {
        ssize_t n = read(in, bytes + got, size - got);
        if (n <= 0)
            break;
        got += (size_t)n;
    }
    close(in);

    size_t capacity = 1024, count = 0, from = 0;
    struct piece* pieces = malloc(capacity * sizeof *pieces);
    for (size_t i = 0; i <= got; ++i) {
        if (i < got && (unsigned char)bytes[i] > 2)
            continue;
        if (count == capacity) {
            capacity *= 2;
            pieces = realloc(pieces, capacity * sizeof *pieces);
        }
        pieces[count].start = from;
        pieces[count].length = i - from;
        ++count;
        from = i + 1;
    }

    char* out = malloc(got + 1);
    size_t at = 0;
    for (size_t p = 0; p < count; ++p) {
        memcpy(out + at, bytes + pieces[p].start, pieces[p].length);
        at += pieces[p].length;
        if (pieces[p].start + pieces[p].length < got)
            out[at++] = bytes[pieces[p].start + pieces[p].length];
    }
    int target = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (target < 0 || write(target, out, at) != (ssize_t)at || close(target) != 0) {
        perror(argv[2]);
        return 3;
    }
    printf("%zu pieces, %zu bytes\n", count, at);
    return 0;
}
