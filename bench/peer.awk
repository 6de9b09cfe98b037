# Job A the way an awk user would write it.
#   LC_ALL=C mawk -f peer.awk -v def=DEF INPUT > OUTPUT      (gawk likewise)
# Handles the M, Z and 9 items of an ASCII file without quotes: M left-aligned and cut to W or
# padded with spaces, Z the first W bytes right-aligned behind spaces, 9 the same behind zeros;
# the items a line does not reach are W spaces, a 9 item included. Every CR is dropped and every
# record ends in CR LF. LC_ALL=C makes length() and substr() count bytes.
BEGIN {
    FS = ","; ORS = "\r\n"
    if (def == "") { print "usage: awk -f peer.awk -v def=DEF INPUT" > "/dev/stderr"; exit 2 }
    while ((getline line < def) > 0) {
        gsub(/\r/, "", line)
        if (line ~ /^#/) continue
        t = toupper(substr(line, 1, 1))
        if (substr(line, 2, 1) != "," || t !~ /^[MZ9]$/) {
            print def ": bad line: " line > "/dev/stderr"; exit 2
        }
        w = substr(line, 3) + 0
        n++; type[n] = t; width[n] = w
        if (t == "M") format[n] = "%-" w "." w "s"
        if (t == "Z") format[n] = "%" w "." w "s"
        blank[n] = sprintf("%" w "s", "")
    }
    close(def)
    zeros = sprintf("%1024s", ""); gsub(/ /, "0", zeros)
    # tail[k]: the blank items after item k
    for (k = n; k >= 0; k--) tail[k] = (k == n) ? "" : blank[k + 1] tail[k + 1]
}
{
    gsub(/\r/, "")
    fields = NF ? NF : 1    # an empty line still has its first field
    if (fields > n) { print "line " NR ": more fields than items" > "/dev/stderr"; exit 1 }
    record = ""
    for (i = 1; i <= fields; i++) {
        if (type[i] == "9") {
            f = $i; w = width[i]
            record = record (length(f) >= w ? substr(f, 1, w) : substr(zeros, 1, w - length(f)) f)
        } else {
            record = record sprintf(format[i], $i)
        }
    }
    print record tail[fields]
}
