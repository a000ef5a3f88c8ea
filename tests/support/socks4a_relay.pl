#!/usr/bin/perl
# A SOCKS 4/4A relay for the connection tests (Dante has no 4A): the
# protocol is IO::Socket::Socks's server side; each client gets a process
# that connects to the target and copies bytes both ways.
# Arguments: port, log file.
use strict;
use warnings;
use IO::Socket::INET;
use IO::Socket::Socks qw(:constants $SOCKS_ERROR);
use IO::Select;

my ($port, $logFile) = @ARGV;
open(my $log, '>>', $logFile) or die "cannot open $logFile";
$log->autoflush(1);
$SIG{CHLD} = 'IGNORE';

my $server = IO::Socket::Socks->new(SocksVersion => 4, SocksResolve => 1, ProxyAddr => '127.0.0.1',
                                     ProxyPort => $port, Listen => 10, ReuseAddr => 1)
    or die "listen: $SOCKS_ERROR";

while (1) {
    my $client = $server->accept() or next;
    my $pid = fork();
    next if !defined $pid;
    if ($pid) { close $client; next; }
    my $command = $client->command() or exit 0;
    my ($cmd, $host, $targetPort) = @$command;
    print $log "request $cmd $host:$targetPort\n";
    my $target = IO::Socket::INET->new(PeerAddr => $host, PeerPort => $targetPort, Proto => 'tcp');
    if (!$target) {
        $client->command_reply(REQUEST_FAILED, '0.0.0.0', 0);
        exit 0;
    }
    $client->command_reply(REQUEST_GRANTED, '127.0.0.1', $targetPort);
    my $select = IO::Select->new($client, $target);
    RELAY: while (my @ready = $select->can_read()) {
        for my $from (@ready) {
            my $to = $from == $client ? $target : $client;
            my $bytes = sysread($from, my $buffer, 65536);
            last RELAY if !$bytes;
            syswrite($to, $buffer);
        }
    }
    exit 0;
}
