#!/usr/bin/perl
# Applies the blocks of code of the contributor guide (docs/CONTRIBUTING.md, the section
# "Adding a table with its screens" with its subsections) to a copy of the source tree, each
# where its fence line says:
#
#   ```cpp DataObject/Golongan.h                      a new file: the block is the file
#   ```cpp UI/shell/menuentries.cpp after TEXT        after the first line holding TEXT
#   ```sql db/schema.sql before TEXT                  before the first line holding TEXT
#   ```cpp DataObject/bank.cpp replace TEXT          in place of the first line holding TEXT
#
# TEXT may name lines that follow one another, joined by \n: "};\nreturn steps;" is the
# line holding "};" that comes just before one holding "return steps;" (a replace takes the
# place of all of them).
# The block's lines lose the indent of their fence (a block inside a numbered step).
# A block for platform/ado/layout.cpp is a layout step: it takes the next number after the
# newest step of the file as it stands then, whatever number the guide shows, so the guide
# holds as steps are added.
# A file without the guide's section (a contributor's trial written in the guide's way,
# scripts/guide-trials/) gives every block it holds.
# Usage: perl scripts/guide-apply.pl GUIDE-OR-TRIAL.md COPY-OF-TREE. Stops with a message
# naming the block when a file to be made already exists or an anchor is not found.
use strict;
use warnings;

my ($readme, $root) = @ARGV;
die "usage: guide-apply.pl GUIDE-OR-TRIAL.md TREE\n" unless defined $root && -d $root;

open my $in, '<', $readme or die "cannot read $readme: $!\n";
my @lines = <$in>;
close $in;

my $whole = !grep { /^## Adding a table with its screens/ } @lines;
my ($inGuide, $block, @blocks) = ($whole, undef);
for my $line (@lines) {
    if (!$whole && $line =~ /^## /) {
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
    } elsif ($line =~ /^( *)```\S+\s+(\S+)(?:\s+(before|after|replace)\s+(.*?))?\s*$/) {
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
    if ($b->{path} eq 'platform/ado/layout.cpp') {
        # The steps are the lines of ProgramSteps() that open with "{<number>,".
        my ($newest, $inSteps) = (0, 0);
        for (@content) {
            $inSteps = 1 if /ProgramSteps\(\)/;
            last if $inSteps && /return steps;/;
            $newest = $1 if $inSteps && /^\s*\{(\d+),/ && $1 > $newest;
        }
        die "guide: $b->{path} shows no layout step\n" unless $newest;
        my $next = $newest + 1;
        $b->{text} =~ s/\{\d+,/{$next,/ or die "guide: the block for $b->{path} shows no step number\n";
        print "layout step $next (the newest was $newest)\n";
    }
    # An anchor of several lines ("};\nreturn steps;") names lines that follow one another.
    my @parts = split /\\n/, $b->{anchor};
    my ($at) = grep {
        my $i = $_;
        !grep { $i + $_ > $#content || index($content[$i + $_], $parts[$_]) < 0 } 0 .. $#parts
    } 0 .. $#content;
    die "guide: $b->{path} holds no line with \"$b->{anchor}\"\n" unless defined $at;
    if ($b->{where} eq 'replace') {
        splice @content, $at, scalar @parts, $b->{text};
    } else {
        splice @content, $b->{where} eq 'after' ? $at + 1 : $at, 0, $b->{text};
    }
    open my $out, '>', $file or die "guide: cannot write $b->{path}: $!\n";
    print $out @content;
    close $out;
    print "changed $b->{path} ($b->{where} line ", $at + 1, ")\n";
}
