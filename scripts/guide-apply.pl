#!/usr/bin/perl
# Applies the blocks of code of docs/CONTRIBUTING.md's guide (the section "Adding a table
# with its screens") to a copy of the source tree, each where its fence line says:
#
#   ```cpp DataObject/Golongan.h                      a new file: the block is the file
#   ```cpp UI/shell/menuentries.cpp after TEXT        after the first line holding TEXT
#   ```sql db/schema.sql before TEXT                  before the first line holding TEXT
#
# TEXT may name lines that follow one another, joined by \n: "};\nreturn steps;" is the
# line holding "};" that comes just before one holding "return steps;".
# The block's lines lose the indent of their fence (a block inside a numbered step).
# Usage: perl scripts/guide-apply.pl docs/CONTRIBUTING.md COPY-OF-TREE. Stops with a message naming the
# block when a file to be made already exists or an anchor is not found.
use strict;
use warnings;

my ($readme, $root) = @ARGV;
die "usage: guide-apply.pl docs/CONTRIBUTING.md TREE\n" unless defined $root && -d $root;

open my $in, '<', $readme or die "cannot read $readme: $!\n";
my @lines = <$in>;
close $in;

my ($inGuide, $block, @blocks) = (0, undef);
for my $line (@lines) {
    if ($line =~ /^## /) {
        $inGuide = $line =~ /^## Adding a table with its screens/;
        next;
    }
    next unless $inGuide;
    if ($block) {
        if ($line =~ /^\s*```\s*$/) {
            push @blocks, $block;
            $block = undef;
        } else {
            (my $text = $line) =~ s/^ {0,$block->{indent}}//;
            $block->{text} .= $text;
        }
    } elsif ($line =~ /^( *)```\S+\s+(\S+)(?:\s+(before|after)\s+(.*?))?\s*$/) {
        $block = {indent => length $1, path => $2, where => $3 // '', anchor => $4 // '', text => ''};
    }
}
die "$readme: a block of the contributor guide is not closed\n" if $block;
die "$readme: the contributor guide shows no block of code\n" unless @blocks;

for my $b (@blocks) {
    my $file = "$root/$b->{path}";
    if ($b->{where} eq '') {
        die "guide: $b->{path} is to be made, but it already exists\n" if -e $file;
        open my $out, '>', $file or die "guide: cannot make $b->{path}: $!\n";
        print $out $b->{text};
        close $out;
        print "made $b->{path}\n";
        next;
    }
    open my $old, '<', $file or die "guide: cannot read $b->{path}: $!\n";
    my @content = <$old>;
    close $old;
    # An anchor of several lines ("};\nreturn steps;") names lines that follow one another.
    my @parts = split /\\n/, $b->{anchor};
    my ($at) = grep {
        my $i = $_;
        !grep { $i + $_ > $#content || index($content[$i + $_], $parts[$_]) < 0 } 0 .. $#parts
    } 0 .. $#content;
    die "guide: $b->{path} holds no line with \"$b->{anchor}\"\n" unless defined $at;
    splice @content, $b->{where} eq 'after' ? $at + 1 : $at, 0, $b->{text};
    open my $out, '>', $file or die "guide: cannot write $b->{path}: $!\n";
    print $out @content;
    close $out;
    print "changed $b->{path} ($b->{where} line ", $at + 1, ")\n";
}
