#!/usr/bin/perl
# Puts into Italian the texts NSIS's stub shows on its own, before the installer's script
# and its languages are read: the integrity check of a damaged download, a temporary
# folder that cannot be written, the wait while a large installer is checked. makensis
# runs it on the stub it is about to write (!packhdr), so the installer, and the
# uninstaller it makes from itself, carry the Italian texts and a checksum that covers them.
# Each text is UTF-16 and keeps its place: the Italian one no longer, padded with zeros in
# the string data and with blanks in the dialog, whose fields follow the text. A text
# this NSIS does not hold is named and left, and the installer's test tells.
#
#   italian_stub.pl STUB
use strict;
use warnings;
use utf8;

my @texts = (
    # [English, Italian, padding]
    ["unpacking data: %d%%", "estrazione: %d%%", "\0"],
    ["verifying installer: %d%%", "verifica in corso: %d%%", "\0"],
    ["Error launching installer", "Avvio non riuscito", "\0"],
    ["Installer integrity check has failed. Common causes include\nincomplete download and damaged media. "
         . "Contact the\ninstaller's author to obtain a new copy.\n\nMore information at:\nhttp://nsis.sf.net/NSIS_Error",
     "Il programma è danneggiato: di solito lo scaricamento è\nincompleto o il supporto è rovinato. "
         . "Scaricalo di nuovo\no chiedine una copia a chi lo distribuisce.", "\0"],
    ["Error writing temporary file. Make sure your temp folder is valid.",
     "Impossibile scrivere i file temporanei: verifica la cartella TEMP.", "\0"],
    ["NSIS Error", "Errore", "\0"],
    ["Please wait while Setup is loading...", "Attendi, caricamento in corso...", " "],
);

sub utf16 { return join "", map { pack "v", ord } split //, shift }

@ARGV == 1 or die "usage: italian_stub.pl STUB\n";
my $file = $ARGV[0];
open my $in, "<:raw", $file or die "italian_stub.pl: $file: $!\n";
my $stub = do { local $/; <$in> };
close $in;
for my $text (@texts) {
    my ($english, $italian, $pad) = @$text;
    my $extra = length($english) - length($italian);
    die "italian_stub.pl: \"$italian\" is longer than the text it replaces\n" if $extra < 0;
    my ($from, $to) = (utf16($english), utf16($italian . $pad x $extra));
    my $count = ($stub =~ s/\Q$from\E/$to/g) || 0;
    print STDERR "italian_stub.pl: not in the stub: \"$english\"\n" unless $count;
}
open my $out, ">:raw", $file or die "italian_stub.pl: $file: $!\n";
print $out $stub or die "italian_stub.pl: $file: $!\n";
close $out or die "italian_stub.pl: $file: $!\n";
