#!/usr/bin/perl
# Plays a job-control shell for one program, without touching the terminal
# mode itself (a real shell puts the mode back when a job stops, which
# would hide whether the program did). Runs the program as the foreground
# process group; when it stops, takes the terminal back and writes the
# file WORK/stopped; when WORK/go appears, hands the terminal back to the
# program and writes WORK/foreground, so that the test sends SIGCONT.
#   job_shell.pl WORK PROGRAM ARGS...
use strict;
use warnings;
use POSIX qw(:sys_wait_h setpgid tcsetpgrp getpgrp);

my ($work, @command) = @ARGV;
$SIG{TTOU} = 'IGNORE';  # tcsetpgrp from the background
$SIG{TTIN} = 'IGNORE';
my $tty = 0;

my $pid = fork() // die "fork: $!";
if ($pid == 0) {
  setpgid(0, 0);
  tcsetpgrp($tty, getpgrp());
  $SIG{TTOU} = 'DEFAULT';
  $SIG{TTIN} = 'DEFAULT';
  exec @command or die "exec: $!";
}
setpgid($pid, $pid);
tcsetpgrp($tty, $pid);
open(my $out, '>', "$work/job.pid") or die; print $out "$pid\n"; close $out;

while (1) {
  my $got = waitpid($pid, WUNTRACED);
  die "waitpid: $!" if $got < 0;
  my $status = ${^CHILD_ERROR_NATIVE};  # $? does not tell a stop
  if (WIFSTOPPED($status)) {
    tcsetpgrp($tty, getpgrp());
    open(my $mark, '>', "$work/stopped") or die; close $mark;
    select(undef, undef, undef, 0.05) until -e "$work/go";
    unlink "$work/go", "$work/stopped";
    tcsetpgrp($tty, $pid);
    open($mark, '>', "$work/foreground") or die; close $mark;
    next;
  }
  tcsetpgrp($tty, getpgrp());
  exit(WIFEXITED($status) ? WEXITSTATUS($status) : 128 + WTERMSIG($status));
}
