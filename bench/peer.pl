#!/usr/bin/perl
# Job A the way a Perl user would write it: one sprintf per record.
#   perl peer.pl DEF INPUT > OUTPUT
# Handles the M, Z and 9 items of an ASCII file without quotes: M left-aligned and cut to W or
# padded with spaces, Z the first W bytes right-aligned behind spaces, 9 the same behind zeros
# (Perl's sprintf pads a string with zeros under the 0 flag); the items a line does not reach are
# W spaces, a 9 item included. Every CR is dropped and every record ends in CR LF.
use strict;
use warnings;

my ($def, $input) = @ARGV;
die "usage: peer.pl DEF INPUT\n" unless defined $input;

my (@type, @width);
open(my $d, '<', $def) or die "$def: $!\n";
while (<$d>) {
    tr/\r//d;
    next if /^#/;
    my ($t, $w) = /^(.),\s*([+-]?\d+)/ or die "$def: bad line: $_";
    $t = uc $t;
    die "$def: only M, Z and 9 items are handled\n" unless $t =~ /^[MZ9]$/ && $w >= 0;
    push @type, $t;
    push @width, $w;
}
close $d;

# One format for each count of fields on a line: the fields' items, then the blank ones.
my %flag = (M => '-', Z => '', 9 => '0');
my @format;
for my $fields (1 .. @type) {
    my $f = join '', map { "%$flag{$type[$_]}$width[$_].$width[$_]s" } 0 .. $fields - 1;
    $f .= ' ' x $width[$_] for $fields .. $#type;
    $format[$fields] = "$f\r\n";
}

open(my $in, '<:raw', $input) or die "$input: $!\n";
binmode STDOUT;
while (<$in>) {
    tr/\r//d;
    chomp;
    my @f = split /,/, $_, -1;
    @f = ('') unless @f;    # an empty line still has its first field
    die "line $.: more fields than items\n" if @f > @type;
    print sprintf($format[@f], @f);
}
close $in;
