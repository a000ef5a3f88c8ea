"""A login and a select through the connection pool of a server of the
packages: package_login.py PORT PASSWORD_FILE [REFUSAL]. Exits 0 when both
are answered, else with the reason; with REFUSAL, when the login is refused
with a reason that holds it."""
import socket, sys, time

port, secret = int(sys.argv[1]), sys.argv[2]
refusal = sys.argv[3] if len(sys.argv) > 3 else None
password = open(secret).read().strip()
deadline = time.monotonic() + 60
while True:
    try:
        s = socket.create_connection(("127.0.0.1", port), timeout=30)
        break
    except OSError:
        if time.monotonic() > deadline:
            sys.exit("the unpacked KxSrv4 does not listen on port %d" % port)
        time.sleep(0.1)
f = s.makefile("rb")

def line():
    text = f.readline().decode("cp1250").rstrip("\r\n")
    if not text:
        sys.exit("the server closed the connection")
    return text

def ask(text):
    s.sendall(text.encode("cp1250") + b"\r\n")
    return line()

greeting = line()
assert greeting.startswith("connected "), greeting
answer = ask("login database=kartex4,username=SYSDBA,password=" + password)
if refusal is not None:
    assert answer.startswith("loginFail") and refusal in answer, "login: " + answer
    print("login refused: " + answer)
    sys.exit(0)
assert answer.startswith("loggedIn"), "login: " + answer
# The select runs on a connection of the server's pool; the records
# solution gave the new database its classes.
header = ask("1 sqlSelectAsTXT select count(*) from CLASSES")
assert " stream " in header, "select: " + header
size = int(header.split(" stream ")[1].split()[0])
rows = f.read(size).decode("cp1250").splitlines()
count = int(rows[2].strip())
assert count > 0, "the new database has no classes: %r" % rows
print("logged in, %d classes selected through the pool" % count)
