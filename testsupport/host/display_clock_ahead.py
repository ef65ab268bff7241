#!/usr/bin/env python3
# display_clock_ahead.py <window name> <ms>: sends the top-level X windows of
# that name a pointer motion dated <ms> after the X server's current time, and
# prints "sent" (or "no window" after 30 s). Wine takes such an event for a
# sign that its clock lags the display's, and puts the receiving process's
# clock ahead by that much for the rest of its life, as a loaded machine can.
import ctypes, ctypes.util, sys, time
X = ctypes.cdll.LoadLibrary(ctypes.util.find_library('X11'))
X.XOpenDisplay.restype = ctypes.c_void_p
X.XOpenDisplay.argtypes = [ctypes.c_char_p]
X.XDefaultRootWindow.restype = ctypes.c_ulong
X.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
X.XCreateSimpleWindow.restype = ctypes.c_ulong
X.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int]*2 + [ctypes.c_uint]*2 + [ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
X.XInternAtom.restype = ctypes.c_ulong
X.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
X.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
X.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_char_p, ctypes.c_int]
X.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)), ctypes.POINTER(ctypes.c_uint)]
X.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
class Motion(ctypes.Structure):
    _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong), ('send_event', ctypes.c_int), ('display', ctypes.c_void_p),
                ('window', ctypes.c_ulong), ('root', ctypes.c_ulong), ('subwindow', ctypes.c_ulong), ('time', ctypes.c_ulong),
                ('x', ctypes.c_int), ('y', ctypes.c_int), ('x_root', ctypes.c_int), ('y_root', ctypes.c_int),
                ('state', ctypes.c_uint), ('is_hint', ctypes.c_char), ('same_screen', ctypes.c_int)]
class Prop(ctypes.Structure):
    _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong), ('send_event', ctypes.c_int), ('display', ctypes.c_void_p),
                ('window', ctypes.c_ulong), ('atom', ctypes.c_ulong), ('time', ctypes.c_ulong), ('state', ctypes.c_int)]
class Event(ctypes.Union):
    _fields_ = [('type', ctypes.c_int), ('motion', Motion), ('prop', Prop), ('pad', ctypes.c_long * 24)]
X.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(Event)]
X.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
X.XFlush.argtypes = [ctypes.c_void_p]
X.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

name, ahead = sys.argv[1].encode(), int(sys.argv[2])
wait = 30
d = X.XOpenDisplay(None)
root = X.XDefaultRootWindow(d)
me = X.XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0)
X.XSelectInput(d, me, 1 << 22)  # PropertyChangeMask
atom = X.XInternAtom(d, b"XAHEAD_TIME", 0)

def server_time():
    X.XChangeProperty(d, me, atom, atom, 8, 2, b"", 0)  # PropModeAppend
    ev = Event()
    while True:
        X.XNextEvent(d, ctypes.byref(ev))
        if ev.type == 28:
            return ev.prop.time

def targets():
    r, p, n = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_uint()
    kids = ctypes.POINTER(ctypes.c_ulong)()
    X.XQueryTree(d, root, ctypes.byref(r), ctypes.byref(p), ctypes.byref(kids), ctypes.byref(n))
    found = []
    for i in range(n.value):
        title = ctypes.c_char_p()
        if X.XFetchName(d, kids[i], ctypes.byref(title)) and title.value == name:
            found.append(kids[i])
    return found

end = time.time() + wait
while time.time() < end:
    ws = targets()
    if ws:
        t = server_time()
        for w in ws:
            ev = Event()
            ev.motion.type = 6; ev.motion.send_event = 1; ev.motion.window = w; ev.motion.root = root
            ev.motion.time = (t + ahead) & 0xffffffff; ev.motion.x = ev.motion.y = 1; ev.motion.same_screen = 1
            X.XSendEvent(d, w, 0, 0, ctypes.byref(ev))
        X.XSync(d, 0)
        print("sent")
        sys.exit(0)
    time.sleep(0.05)
print("no window")
sys.exit(1)
