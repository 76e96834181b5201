namespace tamo::platform {
int qt_anchor = 0;
}
