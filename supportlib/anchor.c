int ox_c2_anchor = 0;
